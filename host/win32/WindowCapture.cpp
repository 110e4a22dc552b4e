/*
 * Copies pixels from a window's client area or from a rectangle of the screen into a TCapture, and
 * moves a TCapture to and from PNG files through GDI+. Both capture functions size the picture,
 * get a device context, hand it to CopyPixels and release it before any exception is thrown.
 * CopyPixels draws into a 32-bit top-down DIB section and strips each pixel's top byte. SavePng
 * and LoadPng each start GDI+ and shut it down again around their own work, and keep their GDI+
 * objects in an inner scope so those objects are destroyed before shutdown.
 */
#include "host/win32/WindowCapture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <stdexcept>

#include "host/Utf8Path.h"

namespace kandrel::host {

namespace {

// Width x Height pixels of Source from (X, Y) on; false when they could not be copied.
bool CopyPixels(HDC Source, int32_t X, int32_t Y, TCapture& Picture) {
    // The vector is sized before the copy is tried; when the copy fails the callers throw, so a
    // sized but unfilled picture is never returned.
    Picture.Pixels.resize(static_cast<size_t>(Picture.Width) * static_cast<size_t>(Picture.Height));
    HDC memory = CreateCompatibleDC(Source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Picture.Width;
    // With a negative height, row 0 of the DIB is the top row, which matches TCapture's order, so
    // the loop below copies pixels index for index.
    info.bmiHeader.biHeight = -Picture.Height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // Each 32-bit pixel fills one uint32_t, and rows of 4-byte pixels need no padding, so the
    // DIB's buffer holds exactly Width * Height entries.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, Picture.Width, Picture.Height, Source, X, Y, SRCCOPY) != FALSE;
        // GDI may batch its drawing, so the batch is flushed before the CPU reads the bits through
        // the bits pointer.
        GdiFlush();
        if (copied) {
            const auto* pixels = static_cast<const uint32_t*>(bits);
            // The mask clears the unused top byte, so 0xFF336699 is stored as 0x00336699, the
            // 0x00RRGGBB form TCapture holds.
            for (size_t i = 0; i < Picture.Pixels.size(); ++i) Picture.Pixels[i] = pixels[i] & 0x00FFFFFFu;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    return copied;
}

}  // namespace

// A client rectangle always starts at (0, 0), so right and bottom give the size, and the copy
// starts at the origin of the window's own DC.
TCapture CaptureClientArea(HWND Window) {
    RECT client{};
    if (!GetClientRect(Window, &client)) throw std::runtime_error("no such window");
    TCapture picture;
    picture.Width = client.right - client.left;
    picture.Height = client.bottom - client.top;
    if (picture.Width <= 0 || picture.Height <= 0) throw std::runtime_error("the window has no client area");
    HDC source = GetDC(Window);
    const bool copied = CopyPixels(source, 0, 0, picture);
    ReleaseDC(Window, source);
    if (!copied) throw std::runtime_error("the window's pixels could not be copied");
    return picture;
}

// Area is given in screen coordinates: left 100, top 50, right 300, bottom 150 gives a 200 x 100
// picture, copied from (100, 50) of the whole screen's DC.
TCapture CaptureScreen(const RECT& Area) {
    TCapture picture;
    picture.Width = Area.right - Area.left;
    picture.Height = Area.bottom - Area.top;
    if (picture.Width <= 0 || picture.Height <= 0) throw std::runtime_error("an empty area of the screen");
    HDC screen = GetDC(nullptr);
    const bool copied = CopyPixels(screen, Area.left, Area.top, picture);
    ReleaseDC(nullptr, screen);
    if (!copied) throw std::runtime_error("the screen could not be read");
    return picture;
}

// Sizes are asked for first, and the buffer is sized in bytes rather than in entries, because GDI+
// stores the strings the entries point to in the same block after the array.
bool FindPngEncoder(CLSID& Id) {
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<uint8_t> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(encoders[i].MimeType) == L"image/png") {
            Id = encoders[i].Clsid;
            return true;
        }
    return false;
}

void SavePng(const TCapture& Picture, const std::string& Path) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // Once startup succeeds, every path reaches GdiplusShutdown, including the one where no
    // encoder is found.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        throw std::runtime_error("GDI+ could not be started");
    Gdiplus::Status status = Gdiplus::GenericError;
    {
        // Opaque pixels: the top byte of each 32-bit pixel is ignored in this format.
        std::vector<uint32_t> pixels = Picture.Pixels;
        Gdiplus::Bitmap bitmap(Picture.Width, Picture.Height, Picture.Width * 4, PixelFormat32bppRGB,
                               reinterpret_cast<BYTE*>(pixels.data()));
        CLSID png;
        if (bitmap.GetLastStatus() == Gdiplus::Ok && FindPngEncoder(png))
            status = bitmap.Save(WidenUtf8(Path).c_str(), &png, nullptr);
    }
    // The inner scope has ended here, so the Bitmap is destroyed while GDI+ is still running.
    Gdiplus::GdiplusShutdown(token);
    if (status != Gdiplus::Ok) throw std::runtime_error(Path + ": the PNG file could not be written");
}

// Any format that GDI+ decodes is read, and Width and Height come from the file.
TCapture LoadPng(const std::string& Path) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        throw std::runtime_error("GDI+ could not be started");
    TCapture picture;
    bool read = false;
    {
        Gdiplus::Bitmap bitmap(WidenUtf8(Path).c_str());
        if (bitmap.GetLastStatus() == Gdiplus::Ok) {
            picture.Width = static_cast<int32_t>(bitmap.GetWidth());
            picture.Height = static_cast<int32_t>(bitmap.GetHeight());
            picture.Pixels.resize(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
            Gdiplus::Rect all(0, 0, picture.Width, picture.Height);
            Gdiplus::BitmapData data{};
            // LockBits converts to 32bppRGB. Rows are reached through Stride, not Width * 4,
            // because the locked buffer's row pitch is chosen by GDI+.
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) == Gdiplus::Ok) {
                for (int32_t y = 0; y < picture.Height; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                                        static_cast<ptrdiff_t>(y) * data.Stride);
                    for (int32_t x = 0; x < picture.Width; ++x)
                        picture.Pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.Width) +
                                       static_cast<size_t>(x)] = row[x] & 0x00FFFFFFu;
                }
                bitmap.UnlockBits(&data);
                read = true;
            }
        }
    }
    Gdiplus::GdiplusShutdown(token);
    if (!read) throw std::runtime_error(Path + ": the picture could not be read");
    return picture;
}

}  // namespace kandrel::host
