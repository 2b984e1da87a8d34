// Pictures: each kind loaded (by content, then by extension), drawn onto a canvas,
// saved, copied and stored in the text form; bad files change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>

#include "framework/uQvFormReader.h"
#include "framework/uQvFormWriter.h"
#include "framework/uQvPictures.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStreams.h"
#include "platform/uQvBmp.h"
#include "platform/uQvPng.h"
#include "platform/uQvStrUtils.h"
#include "support/qv_error_of.h"
#include "support/qv_sample_gif.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 3 x 2: opaque red, green, blue; then transparent white, half-transparent black and an
// opaque dark colour.
const std::vector<uint32_t> Sample = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                      0x00FFFFFFu, 0x80000000u, 0xFF0A141Eu};

// Encodes the shared 3 x 2 sample as PNG bytes; the tests compare decoded pixels with Sample
// exactly, so the half-transparent pixel must come back with its straight alpha unchanged.
Bytes SamplePng() {
    return EncodePng(Sample.data(), 3, 2);
}

// Builds a one-colour W x H JPEG in memory with libjpeg at quality 95; being lossy, decoded pixels
// only come near R, G and B, which is why callers compare with a tolerance.
Bytes MakeJpeg(int W, int H, uint8_t R, uint8_t G, uint8_t B) {
    jpeg_compress_struct C;
    jpeg_error_mgr E;
    C.err = jpeg_std_error(&E);
    jpeg_create_compress(&C);
    unsigned char* Buf = nullptr;
    unsigned long Len = 0;
    jpeg_mem_dest(&C, &Buf, &Len);
    C.image_width = static_cast<JDIMENSION>(W);
    C.image_height = static_cast<JDIMENSION>(H);
    C.input_components = 3;
    C.in_color_space = JCS_RGB;
    // Size, component count and colour space are set before jpeg_set_defaults, since libjpeg picks
    // its defaults from in_color_space.
    jpeg_set_defaults(&C);
    jpeg_set_quality(&C, 95, TRUE);
    jpeg_start_compress(&C, TRUE);
    std::vector<uint8_t> Row;
    // One row of W RGB triples (3 * W bytes) is written again for every scanline, so the whole
    // image is a single colour.
    for (int X = 0; X < W; ++X) Row.insert(Row.end(), {R, G, B});
    while (C.next_scanline < C.image_height) {
        JSAMPROW P = Row.data();
        jpeg_write_scanlines(&C, &P, 1);
    }
    jpeg_finish_compress(&C);
    // Len is only final after jpeg_finish_compress, and the bytes are copied out before the buffer
    // libjpeg allocated through jpeg_mem_dest is freed below.
    Bytes Out(Buf, Buf + Len);
    jpeg_destroy_compress(&C);
    std::free(Buf);
    return Out;
}

// The temporary stream is closed at the end of the statement, so the file is complete before any
// load that follows.
void WriteFile(const char* Name, const Bytes& Data) {
    std::ofstream(Name, std::ios::binary)
        .write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

// A file that cannot be opened reads as no bytes; the empty-save checks rely on this to show that
// no file was written.
Bytes ReadFile(const char* Name) {
    std::ifstream In(Name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(In), {});
}

// Copies Width * Height pixels in row order from PixelData; the size_t cast makes the product
// size_t rather than int.
std::vector<uint32_t> PixelsOf(const TGraphic& G) {
    return std::vector<uint32_t>(G.PixelData(), G.PixelData() + static_cast<size_t>(G.Width()) * G.Height());
}

uint32_t Px(TBitmap& B, int X, int Y) {
    return B.ScanLine(Y)[X];
}

// A canvas to draw on, filled with one colour.
std::unique_ptr<TBitmap> Target(int W, int H, uint32_t Fill) {
    auto B = std::make_unique<TBitmap>(W, H);
    // Every pixel is set, so a test can tell which pixels a draw touched and which kept the fill.
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) B->ScanLine(Y)[X] = Fill;
    return B;
}

// A component that owns one font, pen, brush and picture, so the text form can be tested on them
// as sub-objects; each getter hands out a pointer that the holder keeps owning.
class TGfxHolder : public TComponent {
public:
    explicit TGfxHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TFont* Font() const { return FFont.get(); }
    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    TPicture* Picture() const { return FPicture.get(); }

private:
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
    std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
};

// Registers the picture kinds first, then the holder's class with its four objects under the names
// that prefix properties in the text form, such as Font.Style.
void RegisterHolder() {
    RegisterQvPictures();
    RegisterClass<TGfxHolder, TComponent>(u"TGfxHolder")
        .Object(u"Font", &TGfxHolder::Font)
        .Object(u"Pen", &TGfxHolder::Pen)
        .Object(u"Brush", &TGfxHolder::Brush)
        .Object(u"Picture", &TGfxHolder::Picture);
}

}  // namespace

TEST(Bitmap, SizeKeepsContentAndRowsAreChecked) {
    TBitmap B(3, 2);
    B.ScanLine(1)[2] = 0x12345678u;
    B.ScanLine(0)[0] = 0xFFAABBCCu;
    B.SetSize(2, 3);
    // Going from 3 x 2 to 2 x 3 keeps the pixel at (0, 0), and the new third row starts as zeros,
    // as (1, 2) shows.
    EXPECT_EQ(Px(B, 0, 0), 0xFFAABBCCu);
    EXPECT_EQ(Px(B, 1, 2), 0u);
    B.SetWidth(4);
    EXPECT_EQ(B.Width(), 4);
    EXPECT_EQ(Px(B, 0, 0), 0xFFAABBCCu);
    // Height is now 3, so only rows 0 to 2 exist.
    EXPECT_THROW(B.ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(B.ScanLine(-1), EInvalidGraphicOperation);
    // A zero side leaves no pixels but remembers the other side.
    B.SetHeight(0);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 4);
    // A bitmap with no pixels has no handle either.
    EXPECT_EQ(B.Handle(), nullptr);
    EXPECT_THROW(B.ScanLine(0), EInvalidGraphicOperation);
    // Drawing on an empty bitmap's canvas goes nowhere and measures all the same.
    EXPECT_NO_THROW(B.Canvas()->FillRect(Rect(0, 0, 4, 4)));
    EXPECT_GT(B.Canvas()->TextWidth(u"x"), 0);
    // With a height of 1 the bitmap has pixels again, and a fill rectangle larger than the bitmap
    // still reaches its last column, (3, 0).
    B.SetHeight(1);
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(Px(B, 3, 0), 0xFFFF0000u);
    // An impossible size is refused and changes nothing.
    EXPECT_THROW(B.SetSize(40000, 40000), EOutOfResources);
    EXPECT_EQ(B.Width(), 4);
    EXPECT_EQ(Px(B, 3, 0), 0xFFFF0000u);
}

// Each successful load through the one picture fires OnChange once, which adds up to five by the
// misnamed file.
TEST(Picture, LoadsEachKindByContentThenExtension) {
    RegisterQvPictures();
    WriteFile("sample.png", SamplePng());
    WriteFile("photo.jpg", MakeJpeg(8, 8, 200, 100, 50));
    WriteFile("anim.gif", MakeGif());
    WriteFile("plain.bmp", EncodeBmp32(Sample.data(), 3, 2));
    // A PNG named as a JPEG is still a PNG: the content decides.
    WriteFile("misnamed.jpg", SamplePng());

    TPicture P;
    int Changes = 0;
    P.OnChange = [&](TObject*) { ++Changes; };
    P.LoadFromFile(u"sample.png");
    ASSERT_NE(dynamic_cast<TPngImage*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 3);
    EXPECT_EQ(P.Height(), 2);
    EXPECT_EQ(PixelsOf(*P.Graphic()), Sample);
    EXPECT_TRUE(P.Graphic()->HasAlpha());
    EXPECT_FALSE(P.Graphic()->Modified());
    EXPECT_EQ(Changes, 1);

    P.LoadFromFile(u"photo.jpg");
    ASSERT_NE(dynamic_cast<TJPEGImage*>(P.Graphic()), nullptr);
    EXPECT_FALSE(P.Graphic()->HasAlpha());
    // Pixel 9 of the 8 x 8 photo is row 1, column 1; red sits in bits 16 to 23 and blue in bits 0
    // to 7, each allowed to be 3 off because JPEG is lossy.
    const uint32_t Photo = P.Graphic()->PixelData()[9];
    EXPECT_NEAR(int(Photo >> 16 & 255), 200, 3);
    EXPECT_NEAR(int(Photo & 255), 50, 3);

    P.LoadFromFile(u"anim.gif");
    auto* Gif = dynamic_cast<TGIFImage*>(P.Graphic());
    ASSERT_NE(Gif, nullptr);
    EXPECT_EQ(Gif->FrameCount(), 2);

    P.LoadFromFile(u"plain.bmp");
    auto* Bmp = dynamic_cast<TBitmap*>(P.Graphic());
    ASSERT_NE(Bmp, nullptr);
    EXPECT_EQ(PixelsOf(*Bmp), Sample);
    // The 32-bit BMP comes back with a defined alpha format, so Sample's transparent pixels keep
    // their alpha.
    EXPECT_EQ(Bmp->AlphaFormat(), afDefined);

    P.LoadFromFile(u"misnamed.jpg");
    EXPECT_NE(dynamic_cast<TPngImage*>(P.Graphic()), nullptr);
    EXPECT_EQ(Changes, 5);

    // Without a signature the extension picks the reader, whose error is reported.
    WriteFile("junk.png", Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    WriteFile("junk.dat", Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    // junk.png has no known signature, so the PNG reader is picked by extension and its own error
    // is thrown; no reader claims .dat, which gives the generic message.
    EXPECT_THROW(P.LoadFromFile(u"junk.png"), EQvError);
    EXPECT_EQ(QvErrorOf([&] { P.LoadFromFile(u"junk.dat"); }), "Unknown picture format");
}

// The sample PNG is loaded before OnChange is set, so the count covers only the failed loads that
// follow.
TEST(Picture, ABadFileLeavesThePictureAsItWas) {
    TPicture P;
    const Bytes Png = SamplePng();
    P.LoadFromBytes(Png.data(), Png.size());
    const TGraphic* Before = P.Graphic();
    int Changes = 0;
    P.OnChange = [&](TObject*) { ++Changes; };

    // Keeps the first Size / 2 bytes, so a 200-byte PNG becomes a 100-byte file.
    Bytes Truncated(Png.begin(), Png.begin() + static_cast<std::ptrdiff_t>(Png.size() / 2));
    WriteFile("truncated.png", Truncated);
    Bytes Damaged = MakeJpeg(16, 16, 1, 2, 3);
    // Sets every byte from a third of the way in up to the last two bytes to 0xFF; the first third
    // and the last two bytes stay as produced.
    for (size_t I = Damaged.size() / 3; I < Damaged.size() - 2; ++I) Damaged[I] = 0xFF;
    WriteFile("damaged.jpg", Damaged);
    Bytes Gif = MakeGif();
    // Cuts the GIF down to its first 30 bytes.
    Gif.resize(30);
    WriteFile("cut.gif", Gif);

    EXPECT_THROW(P.LoadFromFile(u"truncated.png"), EQvError);
    EXPECT_THROW(P.LoadFromFile(u"damaged.jpg"), EQvError);
    EXPECT_THROW(P.LoadFromFile(u"cut.gif"), EQvError);
    // A missing file and an unknown resource name fail with the same error class as a damaged
    // file.
    EXPECT_THROW(P.LoadFromFile(u"no-such-file.png"), EQvError);
    EXPECT_THROW(P.LoadFromResourceName(nullptr, u"NO_SUCH_PICTURE"), EQvError);
    // A kind's own reader refuses another kind's file.
    TPngImage Png2;
    const Bytes Jpeg = MakeJpeg(4, 4, 9, 9, 9);
    EXPECT_THROW(Png2.LoadFromBytes(Jpeg.data(), Jpeg.size()), EQvError);
    // The failed load leaves this PNG image empty.
    EXPECT_TRUE(Png2.Empty());

    // After every failure above, the picture still holds the same graphic object with Sample's
    // pixels, and no change was reported.
    EXPECT_EQ(P.Graphic(), Before);
    EXPECT_EQ(PixelsOf(*P.Graphic()), Sample);
    EXPECT_EQ(Changes, 0);
}

TEST(Picture, DrawingBlendsAlphaAndCopiesTheRest) {
    // Straight alpha is multiplied out, (c*a + 127) / 255, and put over the canvas.
    TPicture P;
    const uint32_t Half = 0x80FF0000u;  // red at alpha 128
    const Bytes Png = EncodePng(&Half, 1, 1);
    P.LoadFromBytes(Png.data(), Png.size());
    auto Dst = Target(3, 3, 0xFFFFFFFFu);
    Dst->Canvas()->Draw(1, 1, P.Graphic());
    // Red at alpha 128 gives (255 * 128 + 127) / 255 = 128; adding 127 of 255 from the white
    // beneath gives 255 for red and 127 (7F) for green and blue.
    EXPECT_EQ(Px(*Dst, 1, 1), 0xFFFF7F7Fu);
    // Only the pixel at (1, 1) is drawn on; its neighbours stay white.
    EXPECT_EQ(Px(*Dst, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(*Dst, 2, 2), 0xFFFFFFFFu);

    // An opaque JPEG is copied as decoded, and stretched by whole pixels.
    const Bytes Jpeg = MakeJpeg(2, 2, 10, 200, 90);
    P.LoadFromBytes(Jpeg.data(), Jpeg.size());
    auto Photo = Target(4, 4, 0);
    Photo->Canvas()->StretchDraw(Rect(0, 0, 4, 4), P.Graphic());
    // Each source pixel covers a 2 x 2 block, so (X, Y) = (3, 2) reads source index (2 / 2) * 2 +
    // 3 / 2 = 3, the bottom-right pixel.
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X)
            ASSERT_EQ(Px(*Photo, X, Y), P.Graphic()->PixelData()[(Y / 2) * 2 + X / 2]);

    // A bitmap without alpha is copied with all four bytes; with alpha it is blended.
    TBitmap Bmp(1, 1);
    Bmp.ScanLine(0)[0] = Half;
    auto Copied = Target(1, 1, 0xFF00FF00u);
    // Without a defined alpha format, the half-transparent red replaces the green pixel outright,
    // alpha byte included.
    Copied->Canvas()->Draw(0, 0, &Bmp);
    EXPECT_EQ(Px(*Copied, 0, 0), Half);
    Bmp.SetAlphaFormat(afDefined);
    auto Blended = Target(1, 1, 0xFFFFFFFFu);
    Blended->Canvas()->Draw(0, 0, &Bmp);
    // Once alpha is defined, the same arithmetic as the PNG above applies.
    EXPECT_EQ(Px(*Blended, 0, 0), 0xFFFF7F7Fu);
    // A transparent bitmap leaves out its bottom-left colour (or the one it is given).
    TBitmap Keyed(2, 1);
    Keyed.ScanLine(0)[0] = 0xFF0000FFu;
    Keyed.ScanLine(0)[1] = 0xFF00FF00u;
    Keyed.SetTransparent(true);
    // With a single row, the bottom-left pixel is (0, 0), stored as opaque blue, so the automatic
    // transparent colour is clBlue.
    EXPECT_EQ(Keyed.TransparentColor(), clBlue);
    auto Under = Target(2, 1, 0xFF123456u);
    // The blue pixel is skipped and the canvas colour stays at (0, 0), while the green one is
    // copied.
    Under->Canvas()->Draw(0, 0, &Keyed);
    EXPECT_EQ(Px(*Under, 0, 0), 0xFF123456u);
    EXPECT_EQ(Px(*Under, 1, 0), 0xFF00FF00u);
    Keyed.SetTransparentColor(clLime);
    // Giving a colour switches the mode to tmFixed; lime now matches the green pixel, so this time
    // blue is drawn at (0, 0).
    EXPECT_EQ(Keyed.TransparentMode(), tmFixed);
    Under->Canvas()->Draw(0, 0, &Keyed);
    EXPECT_EQ(Px(*Under, 0, 0), 0xFF0000FFu);
    // Nothing to draw draws nothing.
    EXPECT_NO_THROW(Under->Canvas()->Draw(0, 0, nullptr));
}

TEST(GIFImage, FramesDelaysAndTransparency) {
    TPicture P;
    const Bytes Gif = MakeGif();
    P.LoadFromBytes(Gif.data(), Gif.size());
    auto* G = dynamic_cast<TGIFImage*>(P.Graphic());
    ASSERT_NE(G, nullptr);
    // The GIF from MakeGif has two frames and a loop count of 2, and it starts on frame 0.
    EXPECT_EQ(G->FrameCount(), 2);
    EXPECT_EQ(G->FrameIndex(), 0);
    EXPECT_EQ(G->FrameDelay(0), 200);
    EXPECT_EQ(G->FrameDelay(1), 100);
    EXPECT_EQ(G->LoopCount(), 2);
    EXPECT_TRUE(G->HasAlpha());
    // Frame 0 is 2 x 2; its fourth pixel, at (1, 1), is transparent and reads as 0.
    EXPECT_EQ(PixelsOf(*G), (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0u}));

    // The transparent pixel leaves the canvas; the others are drawn.
    auto Dst = Target(2, 2, 0xFF808080u);
    Dst->Canvas()->Draw(0, 0, G);
    EXPECT_EQ(Px(*Dst, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Px(*Dst, 1, 1), 0xFF808080u);

    // Stepping the frame tells the picture, and the next drawing shows the new frame.
    int Changes = 0;
    P.OnChange = [&](TObject*) { ++Changes; };
    G->SetFrameIndex(1);
    EXPECT_EQ(Changes, 1);
    // Setting the frame it already shows fires no change.
    G->SetFrameIndex(1);
    EXPECT_EQ(Changes, 1);
    // Redrawing over the same canvas now puts frame 1's blue at (1, 1).
    Dst->Canvas()->Draw(0, 0, G);
    EXPECT_EQ(Px(*Dst, 1, 1), 0xFF0000FFu);
    try {
        // An index past the last frame throws EListError naming the index; like a negative delay
        // index, it leaves the frame at 1.
        G->SetFrameIndex(5);
        FAIL();
    } catch (const EListError& E) {
        EXPECT_STREQ(E.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(G->FrameDelay(-1), EListError);
    EXPECT_EQ(G->FrameIndex(), 1);
}

TEST(Picture, SavesInItsOwnFormat) {
    const Bytes Png = SamplePng(), Jpeg = MakeJpeg(8, 8, 1, 2, 3), Gif = MakeGif();
    TPicture P;
    // The .pic name does not choose the format: for each kind, the written bytes equal the bytes
    // loaded.
    for (const Bytes* File : {&Png, &Jpeg, &Gif}) {
        P.LoadFromBytes(File->data(), File->size());
        P.SaveToFile(u"saved.pic");
        EXPECT_EQ(ReadFile("saved.pic"), *File);  // written back as read
    }
    // A bitmap is written as a 32-bit BMP and read back with its alpha.
    TBitmap Bmp(3, 2);
    // Sample's six pixels fill both rows from ScanLine(0), which relies on row 1 following row 0
    // in memory.
    std::copy(Sample.begin(), Sample.end(), Bmp.ScanLine(0));
    Bmp.SaveToFile(u"saved.bmp");
    TPicture Back;
    Back.LoadFromFile(u"saved.bmp");
    EXPECT_EQ(PixelsOf(*Back.Graphic()), Sample);
    // A PNG made from other pixels is encoded, alpha kept.
    TPngImage FromBitmap;
    // Defining the alpha format before Assign lets the encoded PNG carry Sample's alpha, as the
    // reload checks.
    Bmp.SetAlphaFormat(afDefined);
    FromBitmap.Assign(&Bmp);
    TMemoryStream Stream;
    FromBitmap.SaveToStream(Stream);
    // Rewinds so the load reads from the start of what was just written.
    Stream.SetPosition(0);
    Back.LoadFromStream(Stream);
    ASSERT_NE(dynamic_cast<TPngImage*>(Back.Graphic()), nullptr);
    EXPECT_EQ(PixelsOf(*Back.Graphic()), Sample);

    // There is nothing to save in an empty picture; no file is written.
    TPicture Empty;
    try {
        Empty.SaveToFile(u"empty.png");
        FAIL();
    } catch (const EInvalidGraphicOperation& E) {
        EXPECT_STREQ(E.what(), "Cannot save an empty picture");
    }
    // Bitmap() on an empty picture yields an empty bitmap, and that bitmap refuses to save too.
    EXPECT_THROW(Empty.Bitmap()->SaveToFile(u"empty.bmp"), EInvalidGraphicOperation);
    // Both names read back as empty, showing that neither save created a file.
    EXPECT_TRUE(ReadFile("empty.png").empty());
    EXPECT_TRUE(ReadFile("empty.bmp").empty());
}

TEST(Picture, CompiledInResourcesAndStreams) {
    TPicture P;
    // The compiled-in resource is found by name with no module and holds Sample's 3 x 2 pixels;
    // index 4 is the half-transparent black.
    P.LoadFromResourceName(nullptr, u"QV_TEST_PICTURE");
    ASSERT_NE(dynamic_cast<TPngImage*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 3);
    EXPECT_EQ(P.Height(), 2);
    EXPECT_EQ(P.Graphic()->PixelData()[0], 0xFFFF0000u);
    EXPECT_EQ(P.Graphic()->PixelData()[4], 0x80000000u);
    // Streams are read from their position.
    TMemoryStream Stream;
    const uint8_t Lead[3] = {7, 7, 7};
    Stream.WriteBuffer(Lead, 3);
    const Bytes Gif = MakeGif();
    Stream.WriteBuffer(Gif.data(), static_cast<int64_t>(Gif.size()));
    // Position 3 skips the three lead bytes, so the GIF's own bytes are the first thing the load
    // sees.
    Stream.SetPosition(3);
    P.LoadFromStream(Stream);
    EXPECT_NE(dynamic_cast<TGIFImage*>(P.Graphic()), nullptr);
}

TEST(Picture, AssignCopiesAndConverts) {
    TPicture A;
    const Bytes Gif = MakeGif();
    A.LoadFromBytes(Gif.data(), Gif.size());
    static_cast<TGIFImage*>(A.Graphic())->SetFrameIndex(1);
    TPicture B;
    B.Assign(&A);
    // The copy keeps frame 1 but is a separate object: moving its frame back to 0 leaves A's frame
    // at 1.
    ASSERT_NE(B.Graphic(), A.Graphic());
    auto* Copy = dynamic_cast<TGIFImage*>(B.Graphic());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->FrameIndex(), 1);
    Copy->SetFrameIndex(0);
    EXPECT_EQ(static_cast<TGIFImage*>(A.Graphic())->FrameIndex(), 1);
    // The copy's changes reach its own picture only.
    int AChanges = 0, BChanges = 0;
    A.OnChange = [&](TObject*) { ++AChanges; };
    B.OnChange = [&](TObject*) { ++BChanges; };
    Copy->SetFrameIndex(1);
    EXPECT_EQ(AChanges, 0);
    // Only B counts the change, since the copy reports to the picture that holds it.
    EXPECT_EQ(BChanges, 1);

    // A graphic is copied in; nothing empties the picture.
    TBitmap Bmp(2, 2);
    B.SetGraphic(&Bmp);
    ASSERT_NE(dynamic_cast<TBitmap*>(B.Graphic()), nullptr);
    EXPECT_NE(B.Graphic(), &Bmp);
    // Assign(nullptr) clears the graphic, and the size then reads 0.
    B.Assign(nullptr);
    EXPECT_EQ(B.Graphic(), nullptr);
    EXPECT_EQ(B.Width(), 0);
    // Bitmap() turns any other kind into an empty bitmap.
    TBitmap* Forced = A.Bitmap();
    EXPECT_TRUE(Forced->Empty());
    // The empty bitmap replaces A's GIF, and later calls return that same bitmap.
    EXPECT_EQ(A.Graphic(), Forced);
    EXPECT_EQ(A.Bitmap(), Forced);

    // A bitmap takes the pixels of any kind; a JPEG only another JPEG.
    TPngImage Png;
    const Bytes PngBytes = SamplePng();
    Png.LoadFromBytes(PngBytes.data(), PngBytes.size());
    TBitmap FromPng;
    FromPng.Assign(&Png);
    EXPECT_EQ(PixelsOf(FromPng), Sample);
    // Taking a PNG's pixels also takes its defined alpha format.
    EXPECT_EQ(FromPng.AlphaFormat(), afDefined);
    TJPEGImage Jpeg;
    try {
        Jpeg.Assign(&FromPng);
        FAIL();
    } catch (const EConvertError& E) {
        // The refusal names both classes.
        EXPECT_STREQ(E.what(), "Cannot assign a TBitmap to a TJPEGImage");
    }
    TPicture Holder;
    TPen Pen;
    // A pen is neither a graphic nor a picture, so the picture refuses it.
    EXPECT_THROW(Holder.Assign(&Pen), EConvertError);
}

TEST(PictureStreaming, FontsPensBrushesAndPicturesThroughTheTextForm) {
    // The holder's values are written to text, read into a second holder and written again; the
    // two texts must match.
    RegisterHolder();
    TGfxHolder H(nullptr);
    H.SetName(u"Holder");
    H.Font()->SetName(u"微软雅黑");
    H.Font()->SetStyle({fsBold, fsItalic});
    H.Font()->SetColor(clRed);
    H.Font()->SetHeight(-16);
    H.Pen()->SetStyle(psClear);
    H.Brush()->SetColor(clBlue);
    H.Brush()->SetStyle(bsClear);
    const Bytes Png = SamplePng();
    H.Picture()->LoadFromBytes(Png.data(), Png.size());

    const String Text = WriteComponentText(&H);
    EXPECT_NE(Text.find(u"Font.Style = [fsBold, fsItalic]"), String::npos) << StringToUtf8(Text);
    EXPECT_NE(Text.find(u"Font.Color = clRed"), String::npos);
    EXPECT_NE(Text.find(u"Font.Height = -16"), String::npos);
    // The font is written by Height only, never by Size.
    EXPECT_EQ(Text.find(u"Font.Size"), String::npos);
    EXPECT_NE(Text.find(u"Pen.Style = psClear"), String::npos);
    EXPECT_NE(Text.find(u"Picture.Data = {"), String::npos);
    EXPECT_EQ(Text.find(u"Font.Charset"), String::npos);  // defaults are left out

    TGfxHolder Back(nullptr);
    ReadComponentText(&Back, Text);
    EXPECT_EQ(Back.Font()->Name(), u"微软雅黑");
    EXPECT_EQ(Back.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(Back.Font()->Color(), clRed);
    EXPECT_EQ(Back.Font()->Height(), -16);
    EXPECT_EQ(Back.Pen()->Style(), psClear);
    EXPECT_EQ(Back.Brush()->Color(), clBlue);
    EXPECT_EQ(Back.Brush()->Style(), bsClear);
    ASSERT_NE(dynamic_cast<TPngImage*>(Back.Picture()->Graphic()), nullptr);
    EXPECT_EQ(PixelsOf(*Back.Picture()->Graphic()), Sample);
    // Equal texts show that nothing was lost or added on the way back.
    EXPECT_EQ(WriteComponentText(&Back), Text);

    // What layouts write by hand: a size in points, colours and value names.
    TGfxHolder Hand(nullptr);
    ReadComponentText(&Hand,
                      u"object Hand: TGfxHolder\n"
                      u"  Font.Size = 9\n"
                      u"  Font.Color = clWindowText\n"
                      u"  Font.Style = [fsUnderline]\n"
                      u"  Font.Charset = 134\n"
                      u"  Pen.Width = 2\n"
                      u"end\n");
    EXPECT_EQ(Hand.Font()->Height(), -12);
    EXPECT_EQ(Hand.Font()->Color(), clWindowText);
    EXPECT_EQ(Hand.Font()->Style(), TFontStyles{fsUnderline});
    // Charset 134 is read as GB2312_CHARSET.
    EXPECT_EQ(Hand.Font()->Charset(), GB2312_CHARSET);
    EXPECT_EQ(Hand.Pen()->Width(), 2);
}

TEST(PictureStreaming, BadPictureDataNamesTheLineAndKeepsThePicture) {
    RegisterHolder();
    TGfxHolder H(nullptr);
    const Bytes Gif = MakeGif();
    H.Picture()->LoadFromBytes(Gif.data(), Gif.size());
    // The picture holds a GIF before either damaged text is read.
    const TGraphic* Before = H.Picture()->Graphic();
    // "TPngImage" and bytes that are no PNG; then a class no one knows.
    const String Damaged =
        u"object H: TGfxHolder\n"
        u"  Font.Height = -20\n"
        u"  Picture.Data = {0954506E67496D616765000102}\n"
        u"end\n";
    try {
        ReadComponentText(&H, Damaged);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_EQ(std::string(E.what()).rfind("Line 3: ", 0), 0u) << E.what();
    }
    const String Unknown =
        u"object H: TGfxHolder\n"
        u"  Picture.Data = {0454466F6F00}\n"
        u"end\n";
    try {
        ReadComponentText(&H, Unknown);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_STREQ(E.what(), "Line 2: Unknown picture class TFoo");
    }
    // After both failures the holder still has its original GIF object.
    EXPECT_EQ(H.Picture()->Graphic(), Before);
    // An empty class name stores no picture at all.
    ReadComponentText(&H, u"object H: TGfxHolder\n  Picture.Data = {00}\nend\n");
    // Data holding only an empty class name clears the picture.
    EXPECT_EQ(H.Picture()->Graphic(), nullptr);
}
