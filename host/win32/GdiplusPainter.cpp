// PNG pictures on Windows: shapes drawn with GDI+ (anti-aliased, with alpha)
// into a DIB section, text with GDI on the same device context (GDI+ under
// some systems finds no fonts, GDI always maps the face names), and the pixels
// encoded with GDI+'s PNG encoder into memory.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "host/CommandSupport.h"
#include "host/CurvePainter.h"
#include "host/Utf8Path.h"
#include "host/win32/WindowCapture.h"

namespace kandrel::host {

namespace {

// Every drawing failure ends the command with kExitFailure and the reason given.
[[noreturn]] void Fail(const std::string& What) { throw TCliError(kExitFailure, "curve: drawing failed: " + What); }

// Starts GDI+ for its lifetime; PaintPng keeps it alive through drawing and encoding.
class TGdiplusSession {
public:
    TGdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&FToken, &input, nullptr) != Gdiplus::Ok) Fail("GDI+ could not be started");
    }
    ~TGdiplusSession() { Gdiplus::GdiplusShutdown(FToken); }
    TGdiplusSession(const TGdiplusSession&) = delete;
    TGdiplusSession& operator=(const TGdiplusSession&) = delete;

private:
    ULONG_PTR FToken = 0;
};

// A memory device context with a top-down 32-bit DIB section selected into it.
class TRaster {
public:
    TRaster(int Width, int Height) : FWidth(Width), FHeight(Height) {
        FDc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = Width;
        // A negative height makes the rows top-down, row 0 at the top, the order EncodePng hands
        // to GDI+.
        info.bmiHeader.biHeight = -Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The destructor does not run when the constructor throws, so the DC is deleted here
        // first.
        if (FDc != nullptr) FBitmap = CreateDIBSection(FDc, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
        if (FBitmap == nullptr) {
            if (FDc != nullptr) DeleteDC(FDc);
            Fail("no memory for the picture");
        }
        // The DC's previous bitmap is kept so the destructor can select it back before deleting
        // this one.
        FOld = SelectObject(FDc, FBitmap);
    }
    ~TRaster() {
        SelectObject(FDc, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FDc);
    }
    TRaster(const TRaster&) = delete;
    TRaster& operator=(const TRaster&) = delete;

    HDC Dc() const { return FDc; }
    BYTE* Bits() const { return static_cast<BYTE*>(FBits); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth, FHeight;
    HDC FDc = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    void* FBits = nullptr;
};

// Clamps to 0..1 and rounds, e.g. 0.55 gives 140.
BYTE Channel(double Value) { return static_cast<BYTE>(std::lround(std::clamp(Value, 0.0, 1.0) * 255.0)); }

Gdiplus::Color GdiplusColour(const TColour& Colour) {
    return Gdiplus::Color(Channel(Colour.Alpha), Channel(Colour.R), Channel(Colour.G), Channel(Colour.B));
}

class TGdiplusPainter final : public TPainter {
public:
    explicit TGdiplusPainter(const TRaster& Raster)
        : FDc(Raster.Dc()), FOriginalFont(GetCurrentObject(Raster.Dc(), OBJ_FONT)) {}
    ~TGdiplusPainter() override {
        // A font still selected into the context would not be deleted.
        SelectObject(FDc, FOriginalFont);
        for (auto& [key, font] : FFonts) DeleteObject(font);
    }
    TGdiplusPainter(const TGdiplusPainter&) = delete;
    TGdiplusPainter& operator=(const TGdiplusPainter&) = delete;

    void Fill(const TPath& Path, const TColour& Colour) override {
        // Winding fill, so overlapping figures in one path are all filled.
        Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
        AddPath(path, Path);
        Gdiplus::SolidBrush brush(GdiplusColour(Colour));
        Check(Graphics()->FillPath(&brush, &path));
    }

    void Stroke(const TPath& Path, const TPen& Pen) override {
        Gdiplus::GraphicsPath path;
        AddPath(path, Path);
        Gdiplus::Pen pen(GdiplusColour(Pen.Colour), static_cast<Gdiplus::REAL>(Pen.Width));
        if (!Pen.Dash.empty()) {
            // GDI+ counts dash lengths in pen widths.
            std::vector<Gdiplus::REAL> dash;
            // Example: a dash of 6, 4 with a pen 1.5 wide becomes 4, 2.67.
            for (double length : Pen.Dash) dash.push_back(static_cast<Gdiplus::REAL>(length / Pen.Width));
            pen.SetDashPattern(dash.data(), static_cast<INT>(dash.size()));
        }
        // Without Round the pen keeps GDI+'s default joins and caps.
        if (Pen.Round) {
            pen.SetLineJoin(Gdiplus::LineJoinRound);
            pen.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
        }
        Check(Graphics()->DrawPath(&pen, &path));
    }

    double TextWidth(const std::string& Text, const TFont& Font) override {
        // Width is measured with the unturned font, the same for upright and upward text.
        SelectObject(FDc, FontFor(Font, false));
        const std::wstring text = WidenUtf8(Text);
        SIZE size{};
        GetTextExtentPoint32W(FDc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    void Text(const std::string& Text, double X, double Y, TTextAlign Align, const TFont& Font,
              const TColour& Colour, bool Upwards) override {
        const double width = TextWidth(Text, Font);
        const double start = Align == TTextAlign::Left ? 0.0 : Align == TTextAlign::Centre ? -width / 2 : -width;
        // An upward font's baseline runs up the page, so the alignment offset moves the start
        // down: centred text 100 wide at (X, Y) starts at Y + 50.
        const double x = Upwards ? X : X + start;
        const double y = Upwards ? Y - start : Y;
        FGraphics.reset();  // GDI+ has drawn everything before GDI draws on the same pixels
        SelectObject(FDc, FontFor(Font, Upwards));
        // Anchors the text at its baseline, as the position is given.
        SetTextAlign(FDc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
        SetBkMode(FDc, TRANSPARENT);
        SetTextColor(FDc, RGB(Channel(Colour.R), Channel(Colour.G), Channel(Colour.B)));
        const std::wstring text = WidenUtf8(Text);
        TextOutW(FDc, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), text.c_str(),
                 static_cast<int>(text.size()));
        // GDI batches its calls; flushing puts the text in the bits before GDI+ or the encoder
        // reads them.
        GdiFlush();
    }

    // Everything drawn reaches the pixels.
    void Finish() {
        // Releasing the GDI+ context and flushing GDI leave every drawn pixel in the DIB before
        // encoding.
        FGraphics.reset();
        GdiFlush();
    }

private:
    static void Check(Gdiplus::Status Status) {
        if (Status != Gdiplus::Ok) Fail("GDI+ status " + std::to_string(static_cast<int>(Status)));
    }

    static void AddPath(Gdiplus::GraphicsPath& Target, const TPath& Path) {
        for (const TFigure& figure : Path) {
            std::vector<Gdiplus::PointF> points;
            for (const TPoint& p : figure.Points)
                points.emplace_back(static_cast<Gdiplus::REAL>(p.X), static_cast<Gdiplus::REAL>(p.Y));
            Target.StartFigure();
            // A figure with no points starts an empty figure and adds no lines.
            if (!points.empty()) Target.AddLines(points.data(), static_cast<INT>(points.size()));
            if (figure.Closed) Target.CloseFigure();
        }
    }

    // One GDI+ context between two texts; its pixel centres where cairo's are.
    Gdiplus::Graphics* Graphics() {
        if (!FGraphics) {
            // Created on first use after each text, over the same DC and bitmap.
            FGraphics = std::make_unique<Gdiplus::Graphics>(FDc);
            Check(FGraphics->GetLastStatus());
            FGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            FGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        }
        return FGraphics.get();
    }

    HFONT FontFor(const TFont& Font, bool Upwards) {
        // Fonts are cached by size in quarter pixels, weight and direction, e.g. 11.1 gives 44;
        // the destructor deletes them all.
        const auto key = std::make_tuple(std::lround(Font.Size * 4), Font.Bold, Upwards);
        if (auto found = FFonts.find(key); found != FFonts.end()) return found->second;
        // Escapement and orientation count tenths of a degree, so 900 turns the text 90 degrees
        // anticlockwise, reading upwards.
        const int turn = Upwards ? 900 : 0;
        // A negative height asks for the character height in pixels rather than the cell height.
        HFONT font = CreateFontW(-static_cast<int>(std::lround(Font.Size)), 0, turn, turn,
                                 Font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                 L"Arial");
        if (font == nullptr) Fail("no font for the text");
        FFonts.emplace(key, font);
        return font;
    }

    HDC FDc;
    HGDIOBJ FOriginalFont;
    std::unique_ptr<Gdiplus::Graphics> FGraphics;
    std::map<std::tuple<long, bool, bool>, HFONT> FFonts;
};

struct TStreamRelease {
    void operator()(IStream* Stream) const { Stream->Release(); }
};

std::string EncodePng(const TRaster& Raster) {
    // The top byte of each pixel is ignored in this format: GDI text leaves it zero.
    Gdiplus::Bitmap bitmap(Raster.Width(), Raster.Height(), Raster.Width() * 4, PixelFormat32bppRGB, Raster.Bits());
    CLSID png;
    if (bitmap.GetLastStatus() != Gdiplus::Ok || !FindPngEncoder(png)) Fail("no PNG encoder");
    IStream* raw = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &raw) != S_OK) Fail("no memory for the PNG file");
    // The stream is released on every path out, including each Fail below.
    std::unique_ptr<IStream, TStreamRelease> stream(raw);
    if (bitmap.Save(stream.get(), &png, nullptr) != Gdiplus::Ok) Fail("the PNG encoder failed");
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    // The stream's size is the number of bytes written; the memory block behind it may be larger.
    if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK || GetHGlobalFromStream(stream.get(), &memory) != S_OK)
        Fail("the PNG file cannot be read back");
    const void* data = GlobalLock(memory);
    if (data == nullptr) Fail("the PNG file cannot be read back");
    // Copies only the stream's bytes out of the locked block.
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return bytes;
}

}  // namespace

std::string PaintPng(int Width, int Height, const TPaint& Paint) {
    // Declared first, the session outlives the raster, the painter and the Bitmap in EncodePng.
    const TGdiplusSession session;
    const TRaster raster(Width, Height);
    {
        // The painter's scope ends before encoding, so its fonts are deselected and deleted first.
        TGdiplusPainter painter(raster);
        Paint(painter);
        // Finish must come after Paint so the last shapes and text reach the bits.
        painter.Finish();
    }
    return EncodePng(raster);
}

}  // namespace kandrel::host
