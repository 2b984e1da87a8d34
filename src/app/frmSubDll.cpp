/*
 * On first showing, the page resolves an outside library's fill function and hands it the page's
 * window. Otherwise it shows a note with the reason. LoadSubFrame keeps every answer in a static
 * map keyed by file name, failures included, so each file is tried at most once per run. ShowNote
 * builds the note and calls Resize, which keeps it centred at the page's DPI.
 */
#include "app/frmSubDll.h"

#include <map>

#include "controls/uPelluxLabel.h"
#include "controls/uPelluxShape.h"
#include "draw/uPelluxDPI.h"
#include "platform/uQvFiles.h"
#include "platform/uQvPaths.h"

namespace {

constexpr int NoteWidth = 480;
constexpr int NoteHeight = 120;

struct TLoadResult {
    TCallSubFrameInDll Call = nullptr;
    String Problem;
};

}  // namespace

TSubDllFrame::TSubDllFrame(TComponent* AOwner)
    : TSubBaseFrame(AOwner), FLibraryFileName(AppPath() + SubFrameLibraryName) {}

TCallSubFrameInDll TSubDllFrame::LoadSubFrame(const String& FileName, String& Problem) {
    // Answers are kept, so a missing library is not looked for again by every new page.
    static std::map<String, TLoadResult> Loaded;
    auto Found = Loaded.find(FileName);
    if (Found == Loaded.end()) {
        TLoadResult R;
        if (!FileExists(FileName)) {
            R.Problem = u"没有找到外部库 " + ExtractFileName(FileName) + u"。";
        } else if (void* Library = LoadLibraryAt(FileName, R.Problem); Library == nullptr) {
            R.Problem = u"外部库 " + ExtractFileName(FileName) + u" 无法加载：" + R.Problem;
        } else {
            R.Call = reinterpret_cast<TCallSubFrameInDll>(LibrarySymbol(Library, "CallSubFrameInDll"));
            if (R.Call == nullptr) R.Problem = u"外部库 " + ExtractFileName(FileName) + u" 没有提供 CallSubFrameInDll。";
        }
        // The answer is cached whether or not it succeeded.
        Found = Loaded.emplace(FileName, R).first;
    }
    Problem = Found->second.Problem;
    return Found->second.Call;
}

void TSubDllFrame::InitData() {
    TSubBaseFrame::InitData();
    String Problem;
    // The library receives the page's window handle. The note appears only when no function was
    // found.
    if (TCallSubFrameInDll Call = LoadSubFrame(FLibraryFileName, Problem))
        Call(Handle());
    else
        ShowNote(Problem);
}

// The result stays empty until ShowNote has run.
String TSubDllFrame::Note() const { return lblNote != nullptr ? lblNote->Caption() : String(); }

void TSubDllFrame::ShowNote(const String& Problem) {
    shpNote = Make<TPelluxShape>(this, Bounds(0, 0, NoteWidth, NoteHeight));
    shpNote->SetName(u"shpNote");
    shpNote->SetShape(skRoundRect);
    shpNote->SetRoundRadius(10);
    shpNote->Brush()->SetColor(RGB(255, 248, 238));
    shpNote->Pen()->SetVisible(true);
    shpNote->Pen()->SetColor(RGB(244, 214, 170));
    lblNote = Make<TPelluxLabel>(shpNote, Bounds(24, 0, NoteWidth - 48, NoteHeight));
    lblNote->SetName(u"lblNote");
    lblNote->SetAutoSize(false);
    lblNote->SetWordWap(true);
    lblNote->SetAlignmentHorizontal(taCenter);
    lblNote->SetAlignmentVertical(taVerticalCenter);
    lblNote->Font()->SetName(u"微软雅黑");
    lblNote->Font()->SetHeight(-14);
    lblNote->Font()->SetColor(RGB(140, 90, 30));
    lblNote->SetCaption(Problem + u"\n这个页面本应由外部库填充内容。");
    Resize();
}

void TSubDllFrame::Resize() {
    TSubBaseFrame::Resize();
    if (shpNote == nullptr) return;
    const int W = ScaleByDPI(this, NoteWidth), H = ScaleByDPI(this, NoteHeight);
    // The note is centred. For example, a 718 × 495 page at 96 dpi gives a note at (119, 187).
    shpNote->SetBounds((Width() - W) / 2, (Height() - H) / 2, W, H);
    lblNote->SetBounds(ScaleByDPI(this, 24), 0, W - ScaleByDPI(this, 48), H);
}
