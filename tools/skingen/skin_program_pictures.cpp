#include "skin_program_pictures.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

#include "skin_glyph.h"
#include "skin_pictures.h"

namespace {

// The login illustration, 640 x 360 on a transparent ground (the window's blue band shows
// through): the product's name and promise at the left, at the right a business window
// with a side bar, figures and charts, and a card floating over its corner.
constexpr const char* LoginScene =
    // The window: shadow, body, title strip and its three lights.
    "R 368 66 250 184 12 k #0B2F6B55 h 16 10 k #FFFFFFF5 f "
    "R 368 66 250 26 12 R 368 80 250 12 0 k #EAF2FB f "
    "O 384 79 4 k #FF6B6B f O 397 79 4 k #FFC145 f O 410 79 4 k #3CCB7F f "
    // Side bar with the current entry marked.
    "R 378 102 44 138 7 k #F3F7FC f R 384 112 32 12 4 k #4690DC f "
    "R 387 132 26 5 2.5 R 387 146 22 5 2.5 R 387 160 26 5 2.5 R 387 174 18 5 2.5 k #C9DCF1 f "
    // Heading and three figures.
    "R 432 104 86 8 4 k #3F4652 f R 432 118 128 5 2.5 k #C3CAD3 f "
    "R 432 132 54 34 6 R 494 132 54 34 6 R 556 132 52 34 6 k #F3F7FC f "
    "R 440 141 18 5 2.5 k #4690DC f R 502 141 18 5 2.5 k #3CCB7F f R 564 141 18 5 2.5 k #F39C3D f "
    "R 440 152 36 7 3.5 R 502 152 30 7 3.5 R 564 152 34 7 3.5 k #3F4652 f "
    // Bars with a trend line over them, and a ring.
    "R 436 206 12 30 3 R 454 192 12 44 3 R 472 200 12 36 3 R 490 184 12 52 3 R 508 196 12 40 3 k #C9DCF1 f "
    "R 526 176 12 60 3 k #4690DC f "
    "M 442 196 L 460 182 L 478 188 L 496 172 L 514 180 L 532 162 w 2 k #F39C3D c r s "
    "O 442 196 2.5 O 460 182 2.5 O 478 188 2.5 O 496 172 2.5 O 514 180 2.5 O 532 162 2.5 k #F39C3D f "
    "O 582 206 17 w 6 k #E6F0FA s A 582 206 17 -90 160 w 6 k #4690DC c r s "
    // The floating card: a person, two lines and a green state.
    "R 548 226 84 56 10 k #0B2F6B40 h 10 6 k #FFFFFF f O 568 247 9 k #9CCDF3 f "
    "R 582 240 40 5 2.5 k #3F4652 f R 582 251 30 4 2 k #C3CAD3 f R 558 264 64 8 4 k #3CCB7F f";

void DrawLogin(TSkinPaint& P) {
    DrawGlyph(P, LoginScene, {0, 0, 640, 360, 0, 1, 'n'}, {});
    DrawBrandText(P, u"Varnoth", 60, true, 22, 96, 0xFFFFFFFF);
    DrawBrandText(P, u"通用系统UI框架 · 为业务程序而生", 20, false, 26, 178, 0xF0EAF3FC);
    // Three chips naming what the framework brings.
    int X = 26;
    for (const String& Chip : {String(u"自绘控件"), String(u"皮肤方案"), String(u"高分屏")}) {
        const TSize S = TSkinPaint::TextSize(Chip, BrandFaceName(), 13, false);
        const std::string Box = "R " + std::to_string(X) + " 226 " + std::to_string(S.cx + 24) + " 28 14";
        DrawGlyph(P, Box + " k #FFFFFF26 f", {0, 0, 640, 360, 0, 1, 'n'}, {});
        DrawBrandText(P, Chip, 13, false, X + 12, 240 - S.cy / 2, 0xFFFFFFFF);
        X += S.cx + 36;
    }
}

// The wait animation: a light track with a blue run sliding along it, 220 x 19, one frame
// per step, drawn on white (the message's card) and kept as indexes of the colours met.
constexpr int WaitW = 220;
constexpr int WaitH = 19;
constexpr int WaitFrames = 20;
constexpr int WaitDelayCs = 5;

void DrawWaitFrame(TSurface32& S, int Frame) {
    S.Clear(0xFFFFFFFF);
    TSkinPaint P(S, 0, 0, WaitW, WaitH);
    const TGlyphPlace Place{0, 0, WaitW, WaitH, 0, 1, 'n'};
    DrawGlyph(P, "R 2 6.5 216 6 3 k #E6F0FA f", Place, {});
    // The run enters at the left and leaves at the right, 64 pixels long; the first frame
    // shows it on its way, so that a still of the message shows a run.
    const float X = -64 + (WaitW + 64) * static_cast<float>((Frame + WaitFrames / 2) % WaitFrames) / WaitFrames;
    const std::string Run = "R " + std::to_string(X) + " 6.5 64 6 3 G " + std::to_string(X) + " 0 " +
                            std::to_string(X + 64) + " 0 #9CC3EE #4690DC f";
    DrawGlyph(P, Run, Place, {});
}

void PutOrThrow(int Result, const char* What) {
    if (Result != GIF_OK) throw std::runtime_error(std::string("cannot write the wait animation: ") + What);
}

// Every frame with white as the transparent index 0; the other colours as met (a few
// dozen tints of the two blues).
void WriteWaitGif(const std::string& FileName) {
    std::vector<TSurface32> Frames(WaitFrames);
    std::map<TColor32, int> Index{{0xFFFFFFFF, 0}};
    for (int F = 0; F < WaitFrames; ++F) {
        Frames[F].SetSize(WaitW, WaitH);
        DrawWaitFrame(Frames[F], F);
        for (int Y = 0; Y < WaitH; ++Y)
            for (int X = 0; X < WaitW; ++X) Index.emplace(*Frames[F].PixelPtr(X, Y), 0);
    }
    if (Index.size() > 256) throw std::runtime_error("the wait animation has more than 256 colours");
    std::vector<GifColorType> Colours(256, GifColorType{255, 255, 255});
    int Next = 1;
    for (auto& [C, I] : Index) {
        if (C == 0xFFFFFFFF) continue;
        I = Next++;
        Colours[I] = GifColorType{static_cast<GifByteType>(C >> 16), static_cast<GifByteType>(C >> 8),
                                  static_cast<GifByteType>(C)};
    }
    int Error = 0;
    GifFileType* Gif = EGifOpenFileName(FileName.c_str(), false, &Error);
    if (Gif == nullptr) throw std::runtime_error("cannot create " + FileName);
    ColorMapObject* Map = GifMakeMapObject(256, Colours.data());
    EGifSetGifVersion(Gif, true);
    PutOrThrow(EGifPutScreenDesc(Gif, WaitW, WaitH, 8, 0, Map), "screen");
    // Played forever.
    const GifByteType Loop[] = {1, 0, 0};
    PutOrThrow(EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE), "loop");
    PutOrThrow(EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0"), "loop");
    PutOrThrow(EGifPutExtensionBlock(Gif, 3, Loop), "loop");
    PutOrThrow(EGifPutExtensionTrailer(Gif), "loop");
    std::vector<GifPixelType> Row(WaitW);
    for (const TSurface32& F : Frames) {
        // Disposal "restore to background", transparent index 0.
        const GifByteType Control[] = {0x09, WaitDelayCs, 0, 0};
        PutOrThrow(EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Control), "frame");
        PutOrThrow(EGifPutImageDesc(Gif, 0, 0, WaitW, WaitH, false, nullptr), "frame");
        for (int Y = 0; Y < WaitH; ++Y) {
            for (int X = 0; X < WaitW; ++X) Row[X] = static_cast<GifPixelType>(Index.at(*F.PixelPtr(X, Y)));
            PutOrThrow(EGifPutLine(Gif, Row.data(), WaitW), "row");
        }
    }
    GifFreeMapObject(Map);
    PutOrThrow(EGifCloseFile(Gif, &Error), "end");
}

// The users table's portraits, 160 x 160: a soft two-tone ground, shoulders, neck, head
// and hair, three people told apart by their colours and hair.
struct TPortrait {
    const char* Ground;   // gradient ends
    const char* Ground2;
    const char* Shirt;
    const char* Hair;
    bool LongHair;
};
const TPortrait Portraits[] = {
    {"#DCEBFB", "#A9CBF2", "#4690DC", "#3B2A24", true},
    {"#DDF4E7", "#A6DDBE", "#2E8B57", "#1F1F24", false},
    {"#FBE7D6", "#F3C29C", "#D9734B", "#5A3A2A", true},
};

void DrawPortrait(TSkinPaint& P, const TPortrait& T) {
    const TGlyphPlace Place{0, 0, 160, 160, 0, 1, 'n'};
    const std::string K = " k ";
    DrawGlyph(P, std::string("R 0 0 160 160 0 G 0 0 160 160 ") + T.Ground + " " + T.Ground2 + " f", Place, {});
    if (T.LongHair) DrawGlyph(P, std::string("R 44 52 72 86 30") + K + T.Hair + " f", Place, {});
    DrawGlyph(P, std::string("E 80 176 62 52") + K + T.Shirt + " f", Place, {});
    DrawGlyph(P, "R 67 98 26 34 11 k #E9B58F f E 80 128 16 8 k #E9B58F f", Place, {});
    DrawGlyph(P, "E 80 80 29 33 k #F6CBA5 f", Place, {});
    DrawGlyph(P, std::string("M 48 90 C 38 28 122 28 112 90 C 110 72 102 64 90 64 C 78 66 62 62 48 90 Z") + K +
                     T.Hair + " f",
              Place, {});
    DrawGlyph(P, "O 69 84 2.6 O 91 84 2.6 k #3F3030 f M 72 97 C 76 101 84 101 88 97 w 2 k #C77F6A c r s", Place,
              {});
}

// Writes an opaque surface as a JPEG of quality 92.
void SaveSurfaceJpeg(const TSurface32& S, const std::string& FileName) {
    std::FILE* F = std::fopen(FileName.c_str(), "wb");
    if (F == nullptr) throw std::runtime_error("cannot write " + FileName);
    jpeg_compress_struct C;
    jpeg_error_mgr Error;
    C.err = jpeg_std_error(&Error);
    jpeg_create_compress(&C);
    jpeg_stdio_dest(&C, F);
    C.image_width = static_cast<JDIMENSION>(S.Width());
    C.image_height = static_cast<JDIMENSION>(S.Height());
    C.input_components = 4;
    C.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&C);
    jpeg_set_quality(&C, 92, TRUE);
    jpeg_start_compress(&C, TRUE);
    for (int Y = 0; Y < S.Height(); ++Y) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(S.PixelPtr(0, Y)));
        jpeg_write_scanlines(&C, &Row, 1);
    }
    jpeg_finish_compress(&C);
    jpeg_destroy_compress(&C);
    std::fclose(F);
}

// The custom-form page's picture, 420 x 250 on a transparent ground: a form with its
// title bar, a picture and text lines, and a badge with the one line of code it takes.
constexpr const char* MyFormScene =
    "R 30 26 330 200 14 k #0B2F6B40 h 14 8 k #FFFFFF f "
    "R 30 26 330 34 14 R 30 46 330 14 0 k #4690DC f "
    "O 54 43 5 O 70 43 5 O 86 43 5 k #FFFFFF99 f "
    "R 52 78 120 92 8 k #E6F0FA f "
    "M 60 160 L 92 120 L 112 142 L 128 126 L 164 160 Z k #9CC3EE f O 142 100 9 k #F39C3D f "
    "R 190 82 146 10 5 k #3F4652 f R 190 104 120 7 3.5 R 190 120 136 7 3.5 R 190 136 100 7 3.5 k #C3CAD3 f "
    "R 190 160 70 24 12 k #4690DC f R 270 160 70 24 12 k #E6F0FA f "
    "R 226 176 170 50 12 k #0B2F6B30 h 10 6 k #2B3A4F f "
    "M 244 194 L 236 201 L 244 208 M 258 208 L 266 194 M 280 194 L 288 201 L 280 208 w 2.4 k #7FD1A8 c r s "
    "R 300 196 80 9 4.5 k #9CC3EE f";
}  // namespace

void WriteProgramPictures(const std::string& Folder) {
    std::filesystem::create_directories(Folder);
    TSurface32 Login;
    Login.SetSize(640, 360);
    Login.Clear(clTransparent32);
    TSkinPaint P(Login, 0, 0, 640, 360);
    DrawLogin(P);
    SaveSurfacePng(Login, (std::filesystem::path(Folder) / "login.png").string(), false);
    WriteWaitGif((std::filesystem::path(Folder) / "wait.gif").string());
    TSurface32 Face;
    Face.SetSize(160, 160);
    for (int I = 0; I < 3; ++I) {
        Face.Clear(0xFFFFFFFF);
        TSkinPaint FP(Face, 0, 0, 160, 160);
        DrawPortrait(FP, Portraits[I]);
        SaveSurfaceJpeg(Face, (std::filesystem::path(Folder) / (std::to_string(I + 1) + ".jpg")).string());
    }
    TSurface32 MyForm;
    MyForm.SetSize(420, 250);
    MyForm.Clear(clTransparent32);
    TSkinPaint MP(MyForm, 0, 0, 420, 250);
    DrawGlyph(MP, MyFormScene, {0, 0, 420, 250, 0, 1, 'n'}, {});
    SaveSurfacePng(MyForm, (std::filesystem::path(Folder) / "myform.png").string(), false);
}
