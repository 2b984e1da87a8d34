/*
 * Keeps a list of equal-sized, straight-alpha 32-bit entries, cut from bitmap strips or raw
 * pixels, and draws them in several looks through one scratch bitmap. Each edit calls Change.
 * Change notifies the registered TChangeLink objects and OnChange, or only marks the list changed
 * while BeginUpdate calls are open. A list and its links point at each other, and each side clears
 * the other's pointer when it is destroyed. The entries are stored as a binary "Bitmap" property
 * in a small container, which is read back with strict size checks.
 */
#include "framework/uQvImgList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "framework/uQvRegistry.h"
#include "framework/uQvStreams.h"
#include "platform/uQvGdiPens.h"
#include "platform/uQvGdiPrimitives.h"
#include "platform/uQvPixel.h"

namespace {

// Colour bits of a 0xAARRGGBB pixel; a pixel that is left out keeps these bits and gets alpha 0.
constexpr uint32_t RgbMask = 0x00FFFFFFu;

// Straight colour from premultiplied, halves rounded up and a transparent pixel kept as
// it is: the image list's own rounding, unlike the pixel unit's halves to even, so the
// entries it made before keep their values.
uint32_t UnpremultiplyHalfUp(uint32_t P) {
    const uint32_t A = P >> 24;
    // Alpha 0 and 255 need no division: the first would divide by zero, and the second leaves the
    // channels as they are.
    if (A == 0 || A == 255) return P;
    // Example: alpha 128 and channel 64 give (64 × 255 + 64) / 128 = 128; the min keeps a channel
    // that exceeds its alpha within 255.
    auto Div = [A](uint32_t C) { return std::min<uint32_t>(255, (C * 255 + A / 2) / A); };
    return (A << 24) | (Div((P >> 16) & 255) << 16) | (Div((P >> 8) & 255) << 8) | Div(P & 255);
}

// Colour channels mixed with B: a quarter of B (Quarters = 1) or half (2), rounded half up.
uint32_t MixRgb(uint32_t P, uint32_t B, uint32_t Quarters) {
    // Alpha is kept as it is; only the three colour channels are mixed.
    uint32_t Out = P & 0xFF000000u;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const uint32_t C = (P >> Shift) & 255, D = (B >> Shift) & 255;
        // Example: channel 200 mixed with 0 at one quarter gives (600 + 0 + 2) / 4 = 150.
        Out |= ((C * (4 - Quarters) + D * Quarters + 2) / 4) << Shift;
    }
    return Out;
}

// clNone and clDefault mean no colour: no mask key and no background fill.
bool IsColour(TColor C) {
    return C != clNone && C != clDefault;
}

[[noreturn]] void RaiseIndexError() {
    throw EInvalidOperation("Invalid ImageList Index");
}

// The stored "Bitmap" container: the bytes 'Q' 'V' 'I' 'L', then four little-endian
// 32-bit words (format version 1, entry width, entry height, entry count), then each
// entry's pixels in turn: top-down rows of straight-alpha 0xAARRGGBB words.
constexpr char StoreMagic[4] = {'Q', 'V', 'I', 'L'};
// ReadData refuses any other version.
constexpr uint32_t StoreVersion = 1;

}  // namespace

// ---- TChangeLink ----------------------------------------------------------------------

TChangeLink::~TChangeLink() {
    // Leaving the list's vector means Change never calls a destroyed link.
    if (FSender != nullptr) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    // The handler is copied, so it stays alive even if it replaces OnChange while it runs.
    const TNotifyEvent Handler = OnChange;
    if (Handler) Handler(FSender);
}

// ---- TCustomImageList -----------------------------------------------------------------

struct TCustomImageList::TSource {
    // This is the size of the whole strip, which Entries cuts into FWidth-wide entries.
    int Width = 0;
    int Height = 0;
    // The straight-alpha pixel at (X, Y) of the strip, masked.
    std::function<uint32_t(int X, int Y)> Pixel;
};

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
    // Links can outlive the list; clearing their sender keeps their destructors from calling into
    // a freed list.
    for (TChangeLink* Link : FLinks) Link->FSender = nullptr;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
    // Sizes out of range are ignored without an error, and the list stays as it was.
    if (AWidth < 1 || AHeight < 1 || AWidth > GdiMaxBitmapSide || AHeight > GdiMaxBitmapSide) return;
    if (int64_t{AWidth} * AHeight > GdiMaxBitmapPixels) return;
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    // Entries of the old size cannot be kept, and the scratch bitmap was made at the old size, so
    // both are dropped.
    FImages.clear();
    FScratch.reset();
    Change();
}

void TCustomImageList::SetColorDepth(TColorDepth Value) {
    // Like the setters below, this notifies only on a real change.
    if (Value == FColorDepth) return;
    FColorDepth = Value;
    Change();
}

void TCustomImageList::SetMasked(bool Value) {
    if (Value == FMasked) return;
    FMasked = Value;
    Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
    if (Value == FBkColor) return;
    FBkColor = Value;
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
    if (Value == FBlendColor) return;
    FBlendColor = Value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
    if (Value == FDrawingStyle) return;
    FDrawingStyle = Value;
    Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
    if (Value == FImageType) return;
    FImageType = Value;
    Change();
}

// ---- Making entries -------------------------------------------------------------------

std::vector<TCustomImageList::TEntry> TCustomImageList::Entries(const TSource& Source) const {
    std::vector<TEntry> Result;
    if (Source.Width < 1 || Source.Height < 1) return Result;
    // There is one entry per full FWidth of the strip, and at least one. A 48-wide strip at width
    // 16 gives 3 entries, a 40-wide strip gives 2 (its last 8 columns dropped), and a 10-wide
    // strip gives 1 with only 10 columns copied.
    const int N = std::max(1, Source.Width / FWidth);
    // Rows past FHeight are ignored; a shorter strip fills only its own rows.
    const int Rows = std::min(Source.Height, FHeight);
    for (int I = 0; I < N; ++I) {
        TEntry E = TGdiBitmap::Create(FWidth, FHeight);
        // The whole call fails before anything is inserted, since callers insert entries only
        // after this returns.
        if (!E) throw EOutOfResources("Out of system resources");
        const int Left = I * FWidth, Cols = std::min(FWidth, Source.Width - Left);
        for (int Y = 0; Y < Rows; ++Y) {
            uint32_t* Row = E->Row(Y);
            for (int X = 0; X < Cols; ++X) Row[X] = Source.Pixel(Left + X, Y);
        }
        Result.push_back(std::move(E));
    }
    return Result;
}

std::vector<TCustomImageList::TEntry> TCustomImageList::EntriesOf(const TBitmap* Image, const TBitmap* Mask,
                                                                  TColor MaskColor) const {
    // A null or empty image gives no entries, which the callers treat as nothing to add.
    if (Image == nullptr || Image->Empty()) return {};
    const uint32_t* Pixels = Image->PixelData();
    const int W = Image->Width();
    const TAlphaFormat Format = Image->AlphaFormat();
    const bool Keyed = IsColour(MaskColor);
    // The key is compared in straight RGB, after the alpha conversion below.
    const uint32_t Key = Keyed ? GdiPixelOf(ColorToRGB(MaskColor)) & RgbMask : 0;
    const bool HasMask = Mask != nullptr && !Mask->Empty();
    TSource S;
    S.Width = W;
    S.Height = Image->Height();
    S.Pixel = [=](int X, int Y) {
        uint32_t P = Pixels[static_cast<size_t>(Y) * W + X];
        // Alpha is made straight first: afIgnored pixels become opaque, and premultiplied ones are
        // unpremultiplied.
        if (Format == afIgnored)
            P |= 0xFF000000u;
        else if (Format == afPremultiplied)
            P = UnpremultiplyHalfUp(P);
        // A mask is white where the image is left out, as monochrome masks are.
        const bool Out =
            (Keyed && (P & RgbMask) == Key) ||
            (HasMask && X < Mask->Width() && Y < Mask->Height() &&
             (Mask->PixelData()[static_cast<size_t>(Y) * Mask->Width() + X] & RgbMask) == RgbMask);
        // A left-out pixel keeps its colour but gets alpha 0; pixels outside a smaller mask stay
        // in.
        return Out ? P & RgbMask : P;
    };
    return Entries(S);
}

int TCustomImageList::AddPixels(const uint32_t* Pixels, int AWidth, int AHeight, ptrdiff_t Stride) {
    if (Pixels == nullptr) return -1;
    TSource S;
    S.Width = AWidth;
    S.Height = AHeight;
    // Stride is in bytes, so padded rows are read correctly.
    S.Pixel = [=](int X, int Y) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Pixels) + Y * Stride)[X];
    };
    // Returns the index of the first new entry, or -1 when nothing was added; Add and AddMasked
    // follow the same pattern.
    const int First = Count();
    std::vector<TEntry> New = Entries(S);
    if (New.empty()) return -1;
    InsertEntries(First, std::move(New));
    return First;
}

int TCustomImageList::Add(const TBitmap* Image, const TBitmap* Mask) {
    const int First = Count();
    std::vector<TEntry> New = EntriesOf(Image, Mask, clNone);
    if (New.empty()) return -1;
    InsertEntries(First, std::move(New));
    return First;
}

int TCustomImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
    const int First = Count();
    std::vector<TEntry> New = EntriesOf(Image, nullptr, MaskColor);
    if (New.empty()) return -1;
    InsertEntries(First, std::move(New));
    return First;
}

void TCustomImageList::Insert(int Index, const TBitmap* Image, const TBitmap* Mask) {
    // Index may equal Count, which appends at the end; an empty image inserts nothing and raises
    // no error.
    if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
    InsertEntries(Index, EntriesOf(Image, Mask, clNone));
}

void TCustomImageList::InsertMasked(int Index, const TBitmap* Image, TColor MaskColor) {
    if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
    InsertEntries(Index, EntriesOf(Image, nullptr, MaskColor));
}

void TCustomImageList::Replace(int Index, const TBitmap* Image, const TBitmap* Mask) {
    CheckIndex(Index);
    // Only the first entry cut from the image replaces the old one; an empty image leaves it
    // unchanged.
    ReplaceEntry(Index, EntriesOf(Image, Mask, clNone));
}

void TCustomImageList::ReplaceMasked(int Index, const TBitmap* Image, TColor MaskColor) {
    CheckIndex(Index);
    ReplaceEntry(Index, EntriesOf(Image, nullptr, MaskColor));
}

void TCustomImageList::InsertEntries(int Index, std::vector<TEntry> New) {
    if (New.empty()) return;
    FImages.insert(FImages.begin() + Index, std::make_move_iterator(New.begin()),
                   std::make_move_iterator(New.end()));
    Change();
}

void TCustomImageList::ReplaceEntry(int Index, std::vector<TEntry> New) {
    if (New.empty()) return;
    FImages[static_cast<size_t>(Index)] = std::move(New.front());
    Change();
}

void TCustomImageList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndexError();
}

void TCustomImageList::Delete(int Index) {
    // Index -1 clears the whole list; any other index must exist.
    if (Index == -1) {
        Clear();
        return;
    }
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    Change();
}

void TCustomImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    // NewIndex is the final position: moving 0 to 2 in A B C erases A, then inserts it at 2,
    // giving B C A.
    TEntry E = std::move(FImages[static_cast<size_t>(CurIndex)]);
    FImages.erase(FImages.begin() + CurIndex);
    FImages.insert(FImages.begin() + NewIndex, std::move(E));
    Change();
}

// ---- Reading entries ------------------------------------------------------------------

const TGdiBitmap* TCustomImageList::Bits(int Index) const {
    // An index out of range gives null, which GetBitmap and Draw turn into a quiet no-op.
    if (Index < 0 || Index >= Count()) return nullptr;
    return FImages[static_cast<size_t>(Index)].get();
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) const {
    const TGdiBitmap* E = Bits(Index);
    if (E == nullptr || Image == nullptr) return false;
    TQvPicture P;
    P.Width = FWidth;
    P.Height = FHeight;
    P.HasAlpha = true;
    P.BitsPerPixel = 32;
    TQvPictureFrame Frame;
    // Rows are copied top-down into one frame of FWidth × FHeight straight-alpha pixels.
    for (int Y = 0; Y < FHeight; ++Y) Frame.Pixels.insert(Frame.Pixels.end(), E->Row(Y), E->Row(Y) + FWidth);
    P.Frames.push_back(std::move(Frame));
    Image->TakePicture(P);
    return true;
}

// ---- Drawing --------------------------------------------------------------------------

uint32_t* TCustomImageList::PrepareScratch() {
    // The scratch bitmap is made on the first draw. SetSize, Assign and ReadData drop it, so the
    // next draw makes one at the new size.
    if (FScratch == nullptr) {
        auto Scratch = std::make_unique<TBitmap>(FWidth, FHeight);
        Scratch->SetAlphaFormat(afDefined);
        FScratch = std::move(Scratch);
    }
    // Draw writes row Row at Out + Row × FWidth, so it takes the scratch rows as one top-down
    // block starting at this pointer.
    return FScratch->ScanLine(0);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    const TGdiBitmap* E = Bits(Index);
    if (Canvas == nullptr || E == nullptr) return;
    uint32_t* Out = PrepareScratch();
    // What each pixel becomes before it is blended by its (straight) alpha.
    std::function<uint32_t(uint32_t)> Look = [](uint32_t P) { return P; };
    if (!Enabled) {
        // Disabled: alpha is halved (the shift by 25 drops one more bit), and the colour becomes a
        // grey of the pixel's intensity.
        Look = [](uint32_t P) { return ((P >> 25) << 24) | static_cast<uint32_t>(Intensity(P)) * 0x010101u; };
    } else if (AImageType == itMask) {
        // Mask look: opaque black where the entry has any alpha, and opaque white where it has
        // none.
        Look = [](uint32_t P) { return (P >> 24) != 0 ? 0xFF000000u : 0xFFFFFFFFu; };
    } else if (ADrawingStyle == dsFocus || ADrawingStyle == dsSelected) {
        // dsFocus mixes one quarter, and dsSelected two.
        const uint32_t Quarters = ADrawingStyle == dsFocus ? 1 : 2;
        if (FBlendColor == clNone) {
            Look = [Quarters](uint32_t P) {
                // Without a blend colour the entry fades instead: alpha 200 becomes 150 for focus
                // and 100 for selected.
                return (((P >> 24) * (4 - Quarters) / 4) << 24) | (P & RgbMask);
            };
        } else {
            // clDefault stands for the system highlight colour.
            const uint32_t B = GdiPixelOf(ColorToRGB(FBlendColor == clDefault ? clHighlight : FBlendColor));
            Look = [B, Quarters](uint32_t P) { return MixRgb(P, B, Quarters); };
        }
    }
    // An unmasked list draws every pixel opaque, so its transparent parts show their stored
    // colour.
    const uint32_t Opaque = FMasked ? 0 : 0xFF000000u;
    for (int Row = 0; Row < FHeight; ++Row) {
        const uint32_t* In = E->Row(Row);
        uint32_t* Dst = Out + static_cast<size_t>(Row) * FWidth;
        for (int Col = 0; Col < FWidth; ++Col) Dst[Col] = Look(In[Col] | Opaque);
    }
    // The background colour fills the cell under the entry only for the plain, enabled image look
    // of a masked list.
    if (Enabled && AImageType == itImage && ADrawingStyle == dsNormal && FMasked && IsColour(FBkColor)) {
        const HBRUSH Brush = CreateSolidBrush(ColorToRGB(FBkColor));
        const RECT R = Bounds(X, Y, FWidth, FHeight);
        FillRect(Canvas->Handle(), &R, Brush);
        DeleteObject(Brush);
    }
    Canvas->Draw(X, Y, FScratch.get());
}

// ---- Change notification --------------------------------------------------------------

void TCustomImageList::BeginUpdate() {
    ++FUpdateCount;
}

void TCustomImageList::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount == 0) return;
    // Only the last EndUpdate notifies, and only if something changed in the meantime.
    if (--FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    // Registering a link twice with the same list does nothing; a link held by another list moves
    // here.
    if (Value == nullptr || Value->FSender == this) return;
    if (Value->FSender != nullptr) Value->FSender->UnRegisterChanges(Value);
    Value->FSender = this;
    FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    const auto It = std::find(FLinks.begin(), FLinks.end(), Value);
    // An unknown link is ignored, so a second unregister does nothing.
    if (It == FLinks.end()) return;
    (*It)->FSender = nullptr;
    FLinks.erase(It);
}

void TCustomImageList::Change() {
    // While an update is open only the flag is set; EndUpdate then sends one notice for all the
    // changes.
    FChanged = true;
    if (FUpdateCount > 0) return;
    FChanged = false;
    // A handler may free links, other controls or the list itself.
    const std::weak_ptr<char> Life = FLife;
    // The loop walks a copy and skips links removed in the meantime, since handlers may change
    // FLinks while it runs.
    for (TChangeLink* Link : std::vector<TChangeLink*>(FLinks)) {
        // An expired Life means a handler destroyed the list itself; no member may be touched
        // after that.
        if (Life.expired()) return;
        if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end()) Link->Change();
    }
    if (Life.expired()) return;
    const TNotifyEvent Handler = OnChange;
    if (Handler) Handler(this);
}

void TCustomImageList::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TCustomImageList*>(Source);
    // Other sources go to the inherited Assign.
    if (S == nullptr) {
        TComponent::Assign(Source);
        return;
    }
    if (S == this) return;
    FWidth = S->FWidth;
    FHeight = S->FHeight;
    FColorDepth = S->FColorDepth;
    FMasked = S->FMasked;
    FBkColor = S->FBkColor;
    FBlendColor = S->FBlendColor;
    FDrawingStyle = S->FDrawingStyle;
    FImageType = S->FImageType;
    // Entries are copied, so later drawing into one list's bits leaves the other alone.
    std::vector<TEntry> Copies;
    // Sizes and settings come from S, and the entries are copied row by row into new bitmaps.
    for (const TEntry& E : S->FImages) {
        TEntry C = TGdiBitmap::Create(FWidth, FHeight);
        if (!C) throw EOutOfResources("Out of system resources");
        for (int Y = 0; Y < FHeight; ++Y) std::memcpy(C->Row(Y), E->Row(Y), static_cast<size_t>(FWidth) * 4);
        Copies.push_back(std::move(C));
    }
    FImages = std::move(Copies);
    FScratch.reset();
    Change();
}

// ---- Stored form ----------------------------------------------------------------------

void TCustomImageList::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    // The entries are written only when there are some; ReadData replaces them on loading.
    Filer.DefineBinaryProperty(
        u"Bitmap", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); }, Count() > 0);
}

void TCustomImageList::WriteData(TStream& Stream) const {
    Stream.WriteBuffer(StoreMagic, sizeof(StoreMagic));
    // The sizes and count come before the pixels, so a reader can check the payload length before
    // allocating anything.
    for (const uint32_t Word : {StoreVersion, static_cast<uint32_t>(FWidth), static_cast<uint32_t>(FHeight),
                                static_cast<uint32_t>(Count())})
        Stream.WriteUInt32(Word);
    for (const TEntry& E : FImages)
        for (int Y = 0; Y < FHeight; ++Y) Stream.WriteBuffer(E->Row(Y), int64_t{FWidth} * 4);
}

void TCustomImageList::ReadData(TStream& Stream) {
    char Magic[sizeof(StoreMagic)];
    Stream.ReadBuffer(Magic, sizeof(Magic));
    // A wrong magic or version fails before any size is read.
    if (std::memcmp(Magic, StoreMagic, sizeof(Magic)) != 0 || Stream.ReadUInt32() != StoreVersion)
        throw EReadError("Invalid image list data");
    // Example: width 16, height 16 and 3 entries need exactly 16 × 16 × 4 × 3 = 3072 bytes after
    // these words.
    const uint32_t W = Stream.ReadUInt32(), H = Stream.ReadUInt32(), N = Stream.ReadUInt32();
    // These are the same bounds as in SetSize, but breaking them is an error here rather than
    // being ignored.
    if (W < 1 || H < 1 || W > GdiMaxBitmapSide || H > GdiMaxBitmapSide ||
        uint64_t{W} * H > uint64_t{GdiMaxBitmapPixels})
        throw EReadError("Invalid image list data");
    // Checked before anything is allocated, so a damaged count cannot ask for gigabytes.
    if (uint64_t{W} * H * 4 * N != static_cast<uint64_t>(Stream.Remaining()))
        throw EReadError("Stream read error");
    std::vector<TEntry> Read;
    for (uint32_t I = 0; I < N; ++I) {
        TEntry E = TGdiBitmap::Create(static_cast<int>(W), static_cast<int>(H));
        if (!E) throw EOutOfResources("Out of system resources");
        for (int Y = 0; Y < static_cast<int>(H); ++Y) Stream.ReadBuffer(E->Row(Y), int64_t{W} * 4);
        Read.push_back(std::move(E));
    }
    // The list changes only after every entry has been read, so a failing stream leaves it as it
    // was.
    FWidth = static_cast<int>(W);
    FHeight = static_cast<int>(H);
    FImages = std::move(Read);
    FScratch.reset();
    Change();
}

bool QvFollowImageList(TCustomImageList*& Field, TCustomImageList* Value, TChangeLink* Link, TComponent* Holder) {
    // Returns false when Value is already set, so nothing is registered twice.
    if (Field == Value) return false;
    if (Field != nullptr) {
        // The link and the free notification move together from the old list to the new one, so
        // the holder hears of changes and freeing only from the list it holds.
        Field->UnRegisterChanges(Link);
        Field->RemoveFreeNotification(Holder);
    }
    Field = Value;
    if (Value != nullptr) {
        Value->RegisterChanges(Link);
        Value->FreeNotification(Holder);
    }
    return true;
}

// ---- Registration ---------------------------------------------------------------------

void RegisterQvImgList() {
    RegisterQvPictures();
    RegisterEnum<TDrawingStyle>(u"TDrawingStyle", {u"dsFocus", u"dsSelected", u"dsNormal", u"dsTransparent"});
    RegisterEnum<TImageType>(u"TImageType", {u"itImage", u"itMask"});
    RegisterEnum<TColorDepth>(
        u"TColorDepth", {u"cdDeviceDependent", u"cd4Bit", u"cd8Bit", u"cd16Bit", u"cd24Bit", u"cd32Bit"});
    using L = TCustomImageList;
    // Properties equal to these defaults are left out of written layouts; a masked 16 × 16 list
    // stores neither its size nor Masked.
    RegisterClass<TCustomImageList, TComponent>(u"TCustomImageList")
        .Color(u"BkColor", &L::BkColor, &L::SetBkColor, clNone)
        .Color(u"BlendColor", &L::BlendColor, &L::SetBlendColor, clNone)
        .Prop(u"ColorDepth", &L::ColorDepth, &L::SetColorDepth, cd32Bit)
        .Prop(u"DrawingStyle", &L::DrawingStyle, &L::SetDrawingStyle, dsNormal)
        .Prop(u"Height", &L::Height, &L::SetHeight, 16)
        .Prop(u"ImageType", &L::ImageType, &L::SetImageType, itImage)
        .Prop(u"Masked", &L::Masked, &L::SetMasked, true)
        .Prop(u"Width", &L::Width, &L::SetWidth, 16);
    // TImageList adds no properties and is stored with all of these.
    RegisterClass<TImageList, TCustomImageList>(u"TImageList");
}
