/*
 * Implements the picture classes: TBitmap keeps one 32-bit platform bitmap, with a pointer
 * straight into its pixels and a canvas made on first use. TDecodedImage and its PNG, JPEG and GIF
 * kinds keep the decoded frames and the bytes they came from, plus a drawing bitmap that every
 * change throws away. TPicture owns one graphic and forwards that graphic's change events as its
 * own. It picks the graphic's class by the decoded format, or by the stored class name, and
 * streams it as a length-prefixed class name followed by the graphic's own bytes.
 */
#include "framework/uQvPictures.h"

#include <algorithm>
#include <cstring>

#include "framework/uQvRegistry.h"
#include "framework/uQvStreams.h"
#include "platform/uQvBmp.h"
#include "platform/uQvGdiBitmaps.h"
#include "platform/uQvGif.h"
#include "platform/uQvJpeg.h"
#include "platform/uQvPixel.h"
#include "platform/uQvPng.h"
#include "platform/uQvResources.h"
#include "platform/uQvScopeExit.h"

namespace {

// Shared by every save path below that finds nothing to write.
[[noreturn]] void RaiseEmptySave() {
    throw EInvalidGraphicOperation("Cannot save an empty picture");
}

// A new top-down bitmap holding W x H pixels; with Premultiply each colour channel is
// multiplied by the pixel's alpha as (c * a + 127) / 255 (Premultiply), the form
// AlphaBlend reads.
// Raises EOutOfResources when the platform refuses the size.
HBITMAP NewBitmapOf(const uint32_t* Pixels, int W, int H, bool Premultiply, uint32_t** OutBits = nullptr) {
    void* Bits = nullptr;
    const HBITMAP B = GdiCreateBitmap32(W, H, &Bits);
    if (B == nullptr) throw EOutOfResources("Out of system resources");
    auto* Out = static_cast<uint32_t*>(Bits);
    // Only callers that keep writing pixels into the bitmap later (TBitmap) ask for the bits
    // pointer; the drawing copies do not.
    if (OutBits != nullptr) *OutBits = Out;
    // The pixel count is taken in size_t so W * H cannot overflow int; for example 50000 x 50000
    // is 2.5e9 pixels, which is past the int range.
    const size_t N = static_cast<size_t>(W) * H;
    if (!Premultiply) {
        std::memcpy(Out, Pixels, N * sizeof(uint32_t));
        return B;
    }
    // Rows are read and written at a stride of exactly W pixels, so row Y starts at Pixels + Y * W
    // in the source and at Out + Y * W in the bitmap.
    const auto Line = PixelKernels().PremultiplyLine;
    for (size_t Y = 0; Y < static_cast<size_t>(H); ++Y) Line(Pixels + Y * W, Out + Y * W, W);
    return B;
}

// A memory device context over a bitmap for the length of one drawing.
class TScratchDc {
public:
    // The DC only borrows the bitmap: its destructor deletes the DC, and the bitmap stays with
    // whoever made it.
    explicit TScratchDc(HBITMAP Bitmap) : FDc(CreateCompatibleDC(nullptr)) {
        if (FDc == nullptr) throw EOutOfResources("Out of system resources");
        SelectObject(FDc, Bitmap);
    }
    ~TScratchDc() { DeleteDC(FDc); }
    TScratchDc(const TScratchDc&) = delete;
    TScratchDc& operator=(const TScratchDc&) = delete;
    HDC Handle() const { return FDc; }

private:
    HDC FDc;
};

// Draws all of a W x H source stretched to R: blended as premultiplied alpha, or copied.
void DrawFrom(HDC Dst, const TRect& R, HDC Src, int W, int H, bool Blend, DWORD Rop) {
    // The blend path needs premultiplied pixels in Src; the callers pass true only for copies made
    // with NewBitmapOf(..., true) or for afPremultiplied bitmaps.
    if (Blend) {
        BLENDFUNCTION F;
        F.AlphaFormat = AC_SRC_ALPHA;
        AlphaBlend(Dst, R.Left, R.Top, R.Width(), R.Height(), Src, 0, 0, W, H, F);
    } else {
        StretchBlt(Dst, R.Left, R.Top, R.Width(), R.Height(), Src, 0, 0, W, H, Rop);
    }
}

// A picture of one frame made from a graphic's pixels; alpha kept only where the
// graphic draws by it.
TQvPicture PictureOf(const TGraphic& G, TQvPictureFormat Format) {
    TQvPicture P;
    P.Format = Format;
    // An empty graphic gives a picture with its format set, no size and no frames.
    if (G.Empty()) return P;
    P.Width = G.Width();
    P.Height = G.Height();
    const size_t N = static_cast<size_t>(P.Width) * P.Height;
    TQvPictureFrame Frame;
    Frame.Pixels.assign(G.PixelData(), G.PixelData() + N);
    // A graphic that does not draw by alpha gets every alpha byte forced to 255, so stray bits are
    // ignored: 0x00123456 becomes 0xFF123456.
    if (!G.HasAlpha())
        for (uint32_t& Px : Frame.Pixels) Px |= 0xFF000000u;
    // The picture counts as having alpha only if some pixel is below 255 after that step, so a
    // fully opaque bitmap marked with alpha is written as 24-bit.
    P.HasAlpha =
        std::any_of(Frame.Pixels.begin(), Frame.Pixels.end(), [](uint32_t Px) { return Px < 0xFF000000u; });
    P.BitsPerPixel = P.HasAlpha ? 32 : 24;
    P.Frames.push_back(std::move(Frame));
    return P;
}

}  // namespace

// ---- TBitmap --------------------------------------------------------------------------

// The bitmap's canvas: a memory device context made on first use with the bitmap
// selected; drawing on it marks the bitmap changed.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& Owner) : FOwner(Owner) {
        // Drawing on the canvas raises the bitmap's Changed, so listeners of the bitmap (a
        // TPicture, for instance) hear of canvas edits.
        OnChange = [this](TObject*) { FOwner.Changed(); };
    }
    ~TBitmapCanvas() override { FreeDc(); }

    // The bitmap has new pixels (or none).
    void BitmapChanged(HBITMAP NewHandle) {
        // With no DC made yet there is nothing to reselect; CreateHandle picks up the current
        // handle when the DC is first needed.
        if (FDc == nullptr) return;
        // The existing DC keeps working on the new pixels; when there are none, the DC is freed
        // and made again on next use.
        if (NewHandle != nullptr)
            SelectObject(FDc, NewHandle);
        else
            FreeDc();
    }

protected:
    // The DC is made once and reused; if it cannot be made, no handle is set. A bitmap without
    // pixels yet gets a DC with nothing selected.
    void CreateHandle() override {
        if (FDc == nullptr) {
            FDc = CreateCompatibleDC(nullptr);
            if (FDc == nullptr) return;
            if (FOwner.FHandle != nullptr) SelectObject(FDc, FOwner.FHandle);
        }
        SetHandle(FDc);
    }

private:
    void FreeDc() {
        if (FDc == nullptr) return;
        // The canvas lets go of the handle before the DC is deleted, so it never holds a deleted
        // DC.
        SetHandle(nullptr);
        DeleteDC(FDc);
        FDc = nullptr;
    }

    TBitmap& FOwner;
    HDC FDc = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) {
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() {
    // The canvas goes first so its DC is deleted before the bitmap handle it may still have
    // selected.
    FCanvas.reset();
    if (FHandle != nullptr) DeleteObject(FHandle);
}

// Takes ownership of NewHandle, and NewBits must point at its pixels. It raises no change event
// itself; each caller calls Changed once its other fields are set too.
void TBitmap::Replace(HBITMAP NewHandle, uint32_t* NewBits, int NewWidth, int NewHeight) {
    const HBITMAP Old = FHandle;
    FHandle = NewHandle;
    FBits = NewBits;
    FWidth = NewWidth;
    FHeight = NewHeight;
    // The canvas switches to the new handle before the old one is deleted, so a deleted bitmap is
    // never left selected in the DC.
    if (FCanvas != nullptr) FCanvas->BitmapChanged(NewHandle);
    if (Old != nullptr) DeleteObject(Old);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // The size is stored even without pixels: SetSize(0, 5) leaves FHeight at 5 and no bits, and
    // calling it again returns here.
    if (AWidth == FWidth && AHeight == FHeight) return;
    HBITMAP New = nullptr;
    uint32_t* NewBits = nullptr;
    if (AWidth > 0 && AHeight > 0) {
        void* Bits = nullptr;
        New = GdiCreateBitmap32(AWidth, AHeight, &Bits);
        if (New == nullptr) throw EOutOfResources("Out of system resources");
        NewBits = static_cast<uint32_t*>(Bits);
        // The overlapping top-left block is copied row by row because the two row strides differ.
        // Going from 4x3 to 2x5 copies 2 pixels in each of 3 rows. A bitmap without bits keeps
        // nothing, even when its stored size is not zero.
        const int KeepW = std::min(AWidth, FWidth), KeepH = FBits != nullptr ? std::min(AHeight, FHeight) : 0;
        for (int Y = 0; Y < KeepH; ++Y)
            std::memcpy(NewBits + static_cast<size_t>(Y) * AWidth, FBits + static_cast<size_t>(Y) * FWidth,
                        static_cast<size_t>(KeepW) * sizeof(uint32_t));
    }
    Replace(New, NewBits, AWidth, AHeight);
    Changed();
}

TCanvas* TBitmap::Canvas() {
    if (FCanvas == nullptr) FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return FCanvas.get();
}

// Returns the start of one row; rows lie FWidth pixels apart, and asking for any row throws when
// there are no pixels.
uint32_t* TBitmap::ScanLine(int Row) {
    if (FBits == nullptr || Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    return FBits + static_cast<size_t>(Row) * FWidth;
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
    if (Value == FAlphaFormat) return;
    FAlphaFormat = Value;
    Changed();
}

TColor TBitmap::TransparentColor() const {
    // In tmAuto the colour comes from the pixel at row FHeight - 1, column 0.
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (FBits == nullptr) return clDefault;
    return static_cast<TColor>(GdiColorOf(FBits[static_cast<size_t>(FHeight - 1) * FWidth]));
}

void TBitmap::SetTransparentColor(TColor Value) {
    // Passing clDefault switches to the automatic colour; any other value fixes the colour.
    const TTransparentMode Mode = Value == clDefault ? tmAuto : tmFixed;
    if (Value == FTransparentColor && Mode == FTransparentMode) return;
    FTransparentColor = Value;
    FTransparentMode = Mode;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    // Going to tmFixed freezes the colour currently picked automatically. It is read before
    // FTransparentMode changes, so TransparentColor still looks at the pixel.
    if (Value == tmAuto)
        FTransparentColor = clDefault;
    else
        FTransparentColor = TransparentColor();
    FTransparentMode = Value;
    Changed();
}

// The picture's pixels are copied as they are, without premultiplying. Pictures with alpha become
// afDefined, which Draw multiplies out on each drawing.
void TBitmap::TakePicture(const TQvPicture& Picture) {
    if (Picture.Empty()) {
        Replace(nullptr, nullptr, 0, 0);
    } else {
        uint32_t* Bits = nullptr;
        const HBITMAP New = NewBitmapOf(Picture.Pixels(), Picture.Width, Picture.Height, false, &Bits);
        Replace(New, Bits, Picture.Width, Picture.Height);
    }
    FAlphaFormat = Picture.HasAlpha ? afDefined : afIgnored;
    Changed();
}

void TBitmap::LoadFromBytes(const uint8_t* Data, size_t Size) {
    TakePicture(DecodeBmp(Data, Size));
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
    if (Empty()) RaiseEmptySave();
    return EncodeBmp32(FBits, FWidth, FHeight, false);
}

// Non-graphic sources go to the base class; assigning a bitmap to itself does nothing.
void TBitmap::Assign(const TPersistent* Source) {
    const auto* G = dynamic_cast<const TGraphic*>(Source);
    if (G == nullptr) {
        TGraphic::Assign(Source);
        return;
    }
    if (G == this) return;
    const auto* B = dynamic_cast<const TBitmap*>(G);
    if (G->Empty()) {
        // An empty source leaves no pixels, but an empty TBitmap source still passes on its stored
        // size.
        Replace(nullptr, nullptr, B != nullptr ? B->FWidth : 0, B != nullptr ? B->FHeight : 0);
    } else {
        uint32_t* Bits = nullptr;
        const HBITMAP New = NewBitmapOf(G->PixelData(), G->Width(), G->Height(), false, &Bits);
        Replace(New, Bits, G->Width(), G->Height());
    }
    // Another TBitmap passes on its alpha and transparency settings; any other graphic only
    // decides afDefined or afIgnored from HasAlpha.
    if (B != nullptr) {
        FAlphaFormat = B->FAlphaFormat;
        FTransparentColor = B->FTransparentColor;
        FTransparentMode = B->FTransparentMode;
    } else {
        FAlphaFormat = G->HasAlpha() ? afDefined : afIgnored;
    }
    CopyTransparent(*G);
    Changed();
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty()) return;
    const HDC Dst = ACanvas->Handle();
    if (FAlphaFormat == afDefined) {
        // Straight alpha is multiplied out on a copy, once per drawing.
        const HBITMAP Copy = NewBitmapOf(FBits, FWidth, FHeight, true);
        {
            // Declared before Src, so it runs after the DC is deleted: the copy is freed only once
            // no DC holds it selected.
            const TQvScopeExit OnExit([&] { DeleteObject(Copy); });
            TScratchDc Src(Copy);
            DrawFrom(Dst, Rect, Src.Handle(), FWidth, FHeight, true, SRCCOPY);
        }
        return;
    }
    // The bitmap's own canvas DC is the source, so the first Draw also creates the canvas.
    const HDC Src = Canvas()->Handle();
    if (FAlphaFormat == afPremultiplied)
        DrawFrom(Dst, Rect, Src, FWidth, FHeight, true, SRCCOPY);
    else if (Transparent())
        TransparentBlt(Dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
                       ColorToRGB(TransparentColor()));
    else
        DrawFrom(Dst, Rect, Src, FWidth, FHeight, false, ACanvas->CopyMode());
}

// ---- TDecodedImage --------------------------------------------------------------------

TDecodedImage::~TDecodedImage() {
    FreeCache();
}

// Both may be null, and either one alone may be set; each is cleared after deleting so a second
// call does nothing.
void TDecodedImage::FreeCache() {
    if (FCacheDc != nullptr) DeleteDC(FCacheDc);
    if (FCacheBitmap != nullptr) DeleteObject(FCacheBitmap);
    FCacheDc = nullptr;
    FCacheBitmap = nullptr;
}

const uint32_t* TDecodedImage::PixelData() const {
    // Points into the shown frame's pixels; nullptr when there is no image.
    return Empty() ? nullptr : FImage.Frames[FFrame].Pixels.data();
}

void TDecodedImage::LoadFromBytes(const uint8_t* Data, size_t Size) {
    TQvPicture Picture = Decode(Data, Size);
    // The image is replaced only after Decode returns. The undecoded bytes are kept so the formats
    // that write back their source can save them unchanged.
    TakePicture(std::move(Picture), std::vector<uint8_t>(Data, Data + Size));
}

void TDecodedImage::TakePicture(TQvPicture Picture, std::vector<uint8_t> Bytes) {
    FImage = std::move(Picture);
    FSource = std::move(Bytes);
    // Every newly taken picture starts on its first frame.
    FFrame = 0;
    Changed();
}

void TDecodedImage::CopyFrom(const TDecodedImage& Source) {
    if (&Source == this) return;
    FImage = Source.FImage;
    FSource = Source.FSource;
    FFrame = Source.FFrame;
    CopyTransparent(Source);
    Changed();
}

void TDecodedImage::SetShownFrame(size_t Frame) {
    if (Frame == FFrame) return;
    FFrame = Frame;
    Changed();
}

void TDecodedImage::Changed() {
    // Any change, including a new shown frame, drops the cached drawing bitmap; the next Draw
    // builds it again from the current frame.
    FreeCache();
    TGraphic::Changed();
}

void TDecodedImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty()) return;
    const HDC Dst = ACanvas->Handle();
    // The cache is built lazily with premultiplied pixels when the image has alpha, matching the
    // blend flag passed to DrawFrom.
    if (FCacheDc == nullptr) {
        const HBITMAP Bitmap = NewBitmapOf(PixelData(), FImage.Width, FImage.Height, HasAlpha());
        const HDC Dc = CreateCompatibleDC(nullptr);
        if (Dc == nullptr) {
            // The bitmap is deleted before throwing so that a failed DC does not leave it
            // orphaned.
            DeleteObject(Bitmap);
            throw EOutOfResources("Out of system resources");
        }
        SelectObject(Dc, Bitmap);
        FCacheBitmap = Bitmap;
        FCacheDc = Dc;
    }
    DrawFrom(Dst, Rect, FCacheDc, FImage.Width, FImage.Height, HasAlpha(), SRCCOPY);
}

// ---- TPngImage, TJPEGImage, TGIFImage -------------------------------------------------

TQvPicture TPngImage::Decode(const uint8_t* Data, size_t Size) const {
    return DecodePng(Data, Size);
}

std::vector<uint8_t> TPngImage::SaveToBytes() const {
    if (Empty()) RaiseEmptySave();
    // A picture read from a file is written back as it was read.
    if (!FSource.empty()) return FSource;
    TQvPngWriteOptions Options;
    Options.ColorMode = HasAlpha() ? pcmRGBA : pcmRGB;
    return EncodePng(PixelData(), FImage.Width, FImage.Height, Options);
}

void TPngImage::Assign(const TPersistent* Source) {
    if (const auto* P = dynamic_cast<const TPngImage*>(Source)) {
        CopyFrom(*P);
        return;
    }
    const auto* G = dynamic_cast<const TGraphic*>(Source);
    if (G == nullptr) {
        TDecodedImage::Assign(Source);
        return;
    }
    TakePicture(PictureOf(*G, qfPng), {});
}

TQvPicture TJPEGImage::Decode(const uint8_t* Data, size_t Size) const {
    return DecodeJpeg(Data, Size);
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() const {
    if (Empty()) RaiseEmptySave();
    // Gives back only the bytes the image was loaded or copied from; no encoder is used here.
    return FSource;
}

void TJPEGImage::Assign(const TPersistent* Source) {
    if (const auto* J = dynamic_cast<const TJPEGImage*>(Source))
        CopyFrom(*J);
    else
        TDecodedImage::Assign(Source);
}

TQvPicture TGIFImage::Decode(const uint8_t* Data, size_t Size) const {
    return DecodeGif(Data, Size);
}

void TGIFImage::SetFrameIndex(int Value) {
    // Valid frames run from 0 to FrameCount() - 1; anything else raises the list index error.
    if (Value < 0 || Value >= FrameCount()) RaiseListIndexError(Value);
    SetShownFrame(static_cast<size_t>(Value));
}

int TGIFImage::FrameDelay(int Index) const {
    if (Index < 0 || Index >= FrameCount()) RaiseListIndexError(Index);
    // DelayMs is read from the decoded frame.
    return FImage.Frames[static_cast<size_t>(Index)].DelayMs;
}

std::vector<uint8_t> TGIFImage::SaveToBytes() const {
    if (Empty()) RaiseEmptySave();
    return FSource;
}

void TGIFImage::Assign(const TPersistent* Source) {
    if (const auto* G = dynamic_cast<const TGIFImage*>(Source))
        CopyFrom(*G);
    else
        TDecodedImage::Assign(Source);
}

// ---- TPicture -------------------------------------------------------------------------

std::unique_ptr<TGraphic> NewGraphicFor(TQvPictureFormat Format) {
    // qfUnknown, and any value not listed, gives nullptr, which LoadFromBytes reports as an
    // unknown format.
    switch (Format) {
        case qfBmp:
            return std::make_unique<TBitmap>();
        case qfPng:
            return std::make_unique<TPngImage>();
        case qfJpeg:
            return std::make_unique<TJPEGImage>();
        case qfGif:
            return std::make_unique<TGIFImage>();
        case qfUnknown:
            break;
    }
    return nullptr;
}

std::unique_ptr<TGraphic> NewGraphicByName(std::u16string_view ClassName) {
    // These names are the class names that WriteData stores; any other name gives nullptr.
    if (ClassName == u"TBitmap") return std::make_unique<TBitmap>();
    if (ClassName == u"TPngImage") return std::make_unique<TPngImage>();
    if (ClassName == u"TJPEGImage") return std::make_unique<TJPEGImage>();
    if (ClassName == u"TGIFImage") return std::make_unique<TGIFImage>();
    return nullptr;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic) {
    // Takes ownership and hooks the new graphic's changes to this picture. A change event is
    // raised even when Graphic is null.
    FGraphic = std::move(Graphic);
    if (FGraphic != nullptr) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* Value) {
    if (Value == nullptr) {
        // Clearing an already empty picture raises no change event.
        if (FGraphic != nullptr) Take(nullptr);
        return;
    }
    // The picture keeps its own copy, made through NewEmpty and Assign; the caller still owns
    // Value.
    std::unique_ptr<TGraphic> Copy = Value->NewEmpty();
    Copy->Assign(Value);
    Take(std::move(Copy));
}

TBitmap* TPicture::Bitmap() {
    // A picture holding any other graphic, say a PNG, loses it here and gets an empty bitmap.
    if (dynamic_cast<TBitmap*>(FGraphic.get()) == nullptr) Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromBytes(const uint8_t* Data, size_t Size, const String& NameHint) {
    // NameHint is passed on to LoadPicture next to the bytes, and the decoded format decides the
    // graphic class. A TBitmap takes only the pixels; the decoded images also keep the bytes.
    TQvPicture Decoded = LoadPicture(Data, Size, NameHint);
    std::unique_ptr<TGraphic> Graphic = NewGraphicFor(Decoded.Format);
    if (Graphic == nullptr) throw EInvalidGraphic("Unknown picture format");
    if (auto* B = dynamic_cast<TBitmap*>(Graphic.get()))
        B->TakePicture(Decoded);
    else
        static_cast<TDecodedImage*>(Graphic.get())
            ->TakePicture(std::move(Decoded), std::vector<uint8_t>(Data, Data + Size));
    // The freshly loaded graphic matches its source, so it starts unmodified.
    Graphic->SetModified(false);
    Take(std::move(Graphic));
}

void TPicture::LoadFromFile(const String& FileName) {
    const std::vector<uint8_t> Bytes = ReadPictureFile(FileName);
    LoadFromBytes(Bytes.data(), Bytes.size(), FileName);
}

void TPicture::LoadFromStream(TStream& Stream) {
    const int64_t Left = Stream.Remaining();
    // The remaining length must fit in 0 to 2^31 bytes; a 3 GB remainder raises EReadError before
    // any memory is allocated.
    if (Left < 0 || Left > int64_t{1} << 31) throw EReadError("Stream read error");
    std::vector<uint8_t> Bytes(static_cast<size_t>(Left));
    Stream.ReadBuffer(Bytes.data(), Left);
    LoadFromBytes(Bytes.data(), Bytes.size());
}

void TPicture::LoadFromResourceName(HINSTANCE, const String& Name) {
    // The instance handle is ignored; the name is looked up, as UTF-8, among the program's
    // built-in resources.
    const TQvResource* R = FindQvResource(StringToUtf8(Name));
    if (R == nullptr) throw EQvError(u"Resource " + Name + u" not found");
    LoadFromBytes(R->Data, R->Size, Name);
}

void TPicture::SaveToFile(const String& FileName) const {
    if (FGraphic == nullptr) RaiseEmptySave();
    FGraphic->SaveToFile(FileName);
}

void TPicture::SaveToStream(TStream& Stream) const {
    if (FGraphic == nullptr) RaiseEmptySave();
    FGraphic->SaveToStream(Stream);
}

void TPicture::Assign(const TPersistent* Source) {
    if (Source == nullptr)
        SetGraphic(nullptr);
    else if (const auto* P = dynamic_cast<const TPicture*>(Source))
        SetGraphic(P->FGraphic.get());
    else if (const auto* G = dynamic_cast<const TGraphic*>(Source))
        SetGraphic(G);
    else
        TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) const {
    if (FGraphic != nullptr && dynamic_cast<TGraphic*>(Dest) != nullptr)
        Dest->Assign(FGraphic.get());
    else
        TPersistent::AssignTo(Dest);
}

void TPicture::DefineProperties(TFiler& Filer) {
    TPersistent::DefineProperties(Filer);
    // The Data property is written only when there is a non-empty graphic.
    Filer.DefineBinaryProperty(
        u"Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); },
        FGraphic != nullptr && !FGraphic->Empty());
}

void TPicture::WriteData(TStream& Stream) const {
    // Layout: one length byte, the class name in UTF-8, then the graphic's own bytes. A zero
    // length byte means no graphic.
    if (FGraphic == nullptr) {
        const uint8_t None = 0;
        Stream.WriteBuffer(&None, 1);
        return;
    }
    const std::string Name = StringToUtf8(FGraphic->ClassName());
    // The length is stored in a single byte; the class names used here are at most 10 characters
    // long.
    const auto Length = static_cast<uint8_t>(Name.size());
    Stream.WriteBuffer(&Length, 1);
    Stream.WriteBuffer(Name.data(), Length);
    // An empty graphic writes its name only, and ReadData then finds no bytes left to load.
    if (!FGraphic->Empty()) FGraphic->SaveToStream(Stream);
}

void TPicture::ReadData(TStream& Stream) {
    uint8_t Length = 0;
    Stream.ReadBuffer(&Length, 1);
    if (Length == 0) {
        SetGraphic(nullptr);
        return;
    }
    std::string Name(Length, '\0');
    Stream.ReadBuffer(Name.data(), Length);
    std::unique_ptr<TGraphic> Graphic = NewGraphicByName(Utf8ToString(Name));
    if (Graphic == nullptr) throw EReadError(u"Unknown picture class " + Utf8ToString(Name));
    // The graphic loads from the rest of the stream, and only when bytes remain.
    if (Stream.Remaining() > 0) Graphic->LoadFromStream(Stream);
    Graphic->SetModified(false);
    Take(std::move(Graphic));
}

// ---- Registration ---------------------------------------------------------------------

void RegisterQvPictures() {
    // Each class is registered after its base class.
    RegisterQvGraphics();
    RegisterEnum<TAlphaFormat>(u"TAlphaFormat", {u"afIgnored", u"afDefined", u"afPremultiplied"});
    RegisterEnum<TTransparentMode>(u"TTransparentMode", {u"tmAuto", u"tmFixed"});
    RegisterClass<TGraphic, TPersistent>(u"TGraphic");
    RegisterClass<TBitmap, TGraphic>(u"TBitmap");
    RegisterClass<TDecodedImage, TGraphic>(u"TDecodedImage");
    RegisterClass<TPngImage, TDecodedImage>(u"TPngImage");
    RegisterClass<TJPEGImage, TDecodedImage>(u"TJPEGImage");
    RegisterClass<TGIFImage, TDecodedImage>(u"TGIFImage");
    RegisterClass<TPicture, TPersistent>(u"TPicture");
}
