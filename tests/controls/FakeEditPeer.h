// A scripted native edit control: a window backend whose native-control
// factory makes fake edit peers that record what the box pushes into them and
// play the user the way a native control would (report the key, then insert
// the character unless it was refused).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/NativeControls.h"
#include "ui/Utf8Text.h"
#include "ui/WindowBackend.h"

namespace kandrel::testing {

class TFakeEditPeer final : public ui::IEditPeer {
public:
    TFakeEditPeer(ui::IEditPeerEvents& Events, const ui::TEditStyle& Style, std::vector<TFakeEditPeer*>& Live)
        : Events(Events), Style(Style), FLive(Live) {
        FLive.push_back(this);
    }
    ~TFakeEditPeer() override {
        // A focused native control reports the focus loss while it is destroyed.
        if (HasFocus) Events.PeerExit();
        std::erase(FLive, this);
    }

    std::string Text() const override { return FText; }
    void SetText(const std::string& Value) override {
        if (Value == FText) return;
        FText = Value;
        Start = Length = 0;
        Events.PeerChange();
    }
    int32_t SelStart() const override { return Start; }
    int32_t SelLength() const override { return Length; }
    void SetSelection(int32_t AStart, int32_t ALength) override { Start = AStart, Length = ALength; }
    void SetBounds(const ui::TRect& Rect) override { Bounds = Rect; }
    void SetVisible(bool Value) override { Visible = Value; }
    void SetEnabled(bool Value) override { Enabled = Value; }
    void SetReadOnly(bool Value) override { ReadOnly = Value; }
    void SetMaxLength(int32_t Value) override { MaxLength = Value; }
    void SetFont(const ui::TFont& Value) override { Font = Value; }
    void SetColor(ui::TColor Value) override { Color = Value; }
    void SetStyle(const ui::TEditStyle& Value) override {
        Style = Value;
        ++Recreated;
    }
    void SetFocus() override {
        if (HasFocus) return;
        HasFocus = true;
        Events.PeerEnter(false);
    }
    bool Focused() const override { return HasFocus; }
    void* Handle() const override { return const_cast<TFakeEditPeer*>(this); }

    // The user types Key: the box sees it first; what it leaves is inserted
    // at the caret over the selection, within MaxLength and the digit filter.
    void Type(char32_t Key) {
        Events.PeerKeyPress(Key);
        if (Key < 32 || ReadOnly || (Style.DigitsOnly && (Key < U'0' || Key > U'9'))) return;
        std::u32string text = ui::Utf8ToCodePoints(FText);
        if (MaxLength > 0 && static_cast<int32_t>(text.size()) - Length + 1 > MaxLength) return;
        text.replace(static_cast<size_t>(Start), static_cast<size_t>(Length), 1, Key);
        FText = ui::CodePointsToUtf8(text);
        Start += 1;
        Length = 0;
        Events.PeerChange();
    }

    ui::IEditPeerEvents& Events;
    ui::TEditStyle Style;
    std::string FText;
    int32_t Start = 0;
    int32_t Length = 0;
    ui::TRect Bounds;
    bool Visible = false;  // hidden until placed
    bool Enabled = true;
    bool ReadOnly = false;
    int32_t MaxLength = 0;
    ui::TFont Font;
    ui::TColor Color = 0;
    bool HasFocus = false;
    int Recreated = 0;

private:
    std::vector<TFakeEditPeer*>& FLive;
};

// A backend with native controls; Peers lists the live edit peers.
class TNativeBackend final : public ui::IWindowBackend, public ui::INativeControlFactory {
public:
    void InvalidateRect(const ui::TRect&) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void SetFocus() override {}
    void SetCursor(ui::TCursor) override {}
    void StartTimer(uint32_t, uint32_t) override {}
    void StopTimer(uint32_t) override {}
    ui::TMenuItem* TrackPopupMenu(ui::TMenuItem&, ui::TPoint) override { return nullptr; }
    ui::TPoint ClientToScreen(ui::TPoint P) const override { return P; }
    ui::TPoint ScreenToClient(ui::TPoint P) const override { return P; }
    void SetClientSize(ui::TSize) override {}
    ui::TSize MeasureText(const std::string& Text, const ui::TFont& Font) override {
        return {static_cast<int32_t>(Text.size()) * Font.Height / 2, Font.Height};
    }
    ui::INativeControlFactory* NativeControls() override { return this; }

    std::unique_ptr<ui::IEditPeer> CreateEdit(ui::IEditPeerEvents& Events, const ui::TEditStyle& Style) override {
        if (Refuse) throw std::runtime_error("no edit control");
        return std::make_unique<TFakeEditPeer>(Events, Style, Peers);
    }
    std::unique_ptr<ui::IButtonPeer> CreateButton(ui::IButtonPeerEvents&) override {
        throw std::runtime_error("no buttons here");
    }

    TFakeEditPeer& Peer(size_t Index = 0) { return *Peers.at(Index); }

    std::vector<TFakeEditPeer*> Peers;
    bool Refuse = false;
};

}  // namespace kandrel::testing
