// kandrel-message-box-picture FILE: shows the question the preset browser
// asks before overwriting a file ("Save Preset", Yes and No) centred on an
// owner window, and writes a picture of the owner with the box over it to
// FILE (PNG). The box is answered No. Run under wine on Linux:
//
//     bash scripts/with-wine.sh wine build/windows/kandrel-message-box-picture.exe docs/message-box.png
#include "ui/win32/Win32Api.h"  // first: keeps the system's RGB macro away from ui::RGB

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "common/JovCommon.h"
#include "host/win32/WindowCapture.h"

namespace {

using namespace kandrel;

constexpr wchar_t kOwnerClass[] = L"KandrelMessageBoxPictureOwner";
constexpr wchar_t kBoxCaption[] = L"Save Preset";

struct TPictureJob {
    HWND Owner = nullptr;
    std::string Path;
    int Ticks = 0;
    std::string Error;
    bool Written = false;
};
TPictureJob* gJob = nullptr;

// Inside the box's modal loop: once the box has been up long enough to be
// drawn, take the picture, then answer No.
void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", kBoxCaption);
    if (gJob == nullptr || box == nullptr || !IsWindowVisible(box)) return;
    if (++gJob->Ticks < 20) return;
    try {
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT owner{};
        GetWindowRect(gJob->Owner, &owner);
        host::SavePng(host::CaptureScreen(owner), gJob->Path);
        gJob->Written = true;
    } catch (const std::exception& error) {
        gJob->Error = error.what();
    }
    gJob = nullptr;
    SendMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kandrel-message-box-picture FILE.png\n";
        return 2;
    }
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    cls.lpszClassName = kOwnerClass;
    RegisterClassW(&cls);
    // No system menu: wine draws its caption buttons with a font it lacks here.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
    HWND owner = CreateWindowExW(0, kOwnerClass, L"Kandrel", style, 40, 40, 480, 280, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (owner == nullptr) {
        std::cerr << "kandrel-message-box-picture: no owner window\n";
        return 1;
    }
    UpdateWindow(owner);

    TPictureJob job;
    job.Owner = owner;
    job.Path = argv[1];
    gJob = &job;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &OnTick);
    const int32_t answer =
        ShowMessageBox(owner, "Overwrite existing preset?", "Save Preset", TMsgDlgType::Confirmation, mbYesNo);
    KillTimer(nullptr, timer);
    gJob = nullptr;
    DestroyWindow(owner);

    if (!job.Written) {
        std::cerr << "kandrel-message-box-picture: "
                  << (job.Error.empty() ? "the box did not show" : job.Error) << '\n';
        return 1;
    }
    std::cout << job.Path << " (answered " << answer << ")\n";
    return 0;
}
