// The real editor for modules made inside a test program (vst2::CreateEffect),
// opened the way Kandrel.dll opens it, with the last form kept at hand for
// tests that read or drive its internals.
#pragma once

#include "editor/Editor.h"
#include "vst2/EditorFactory.h"

namespace kandrel::test {

// The form the last effEditOpen made; tests reset it to null before opening.
extern editor::TfrmEditor* gOpened;

// Puts the real editor's factory in place for its lifetime.
class TRealEditorFactory {
public:
    TRealEditorFactory();
    ~TRealEditorFactory();
    TRealEditorFactory(const TRealEditorFactory&) = delete;
    TRealEditorFactory& operator=(const TRealEditorFactory&) = delete;

private:
    vst2::TEditorFactory FPrevious;
};

}  // namespace kandrel::test
