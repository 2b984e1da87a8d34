// The gallery's dates page: date-time pickers (date and time, date only, a pattern of
// their own, disabled) with one of them open, the minute and the hour grids, and a
// calendar in its own look beside one in the demo colours with a range.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTimeBox.h"

namespace {

// A date-time picker in the demo face with a caption above it.
TPelluxDatetimePicker* GalleryPicker(TWinControl* Parent, int X, int Y, int W, const String& Caption,
                                     TDateTime Value) {
    DemoLabel(Parent, X, Y, Caption, 9, DemoMuted);
    auto* P = Make<TPelluxDatetimePicker>(Parent, Bounds(X, Y + 20, W, 28));
    P->Font()->SetName(DemoFaceName);
    P->Font()->SetSize(9);
    P->Font()->SetColor(DemoInk);
    P->Space()->SetTop(7);
    P->SetDateTime(Value);
    return P;
}

TPelluxCalendar* GalleryCalendar(TWinControl* Parent, int X, int Y, TDateTime Date) {
    auto* C = Make<TPelluxCalendar>(Parent, Bounds(X, Y, 232, 157));
    C->SetDate(Date);
    return C;
}

}  // namespace

void BuildGalleryDates(TGalleryForm* Form) {
    const TDateTime Day = EncodeDate(2026, 3, 18);

    // Pickers, at the top so that the open one's popup shows whole at 150 % too: one open
    // below its field, the others closed beside it.
    TPelluxPanel* Pickers = GalleryCard(Form, 20, 68, 520, 340, u"日期时间选择器");
    auto* Open = GalleryPicker(Pickers, 16, 40, 200, u"日期和时间（已展开）", Day + EncodeTime(14, 30, 0, 0));
    GalleryPicker(Pickers, 300, 40, 204, u"仅日期", Day)->SetKind(tkDate);
    auto* Pattern = GalleryPicker(Pickers, 300, 104, 204, u"自定义格式", Day + EncodeTime(9, 5, 0, 0));
    Pattern->SetFormat(u"yyyy年m月d日 hh:nn");
    auto* Off = GalleryPicker(Pickers, 300, 168, 204, u"禁用", Day);
    Off->SetKind(tkDate);
    Off->SetEnabled(false);
    GalleryNote(Pickers, 300, 236, u"只读文本框右侧的日历按钮");
    GalleryNote(Pickers, 300, 256, u"打开弹出窗口：年月翻页或直接");
    GalleryNote(Pickers, 300, 276, u"输入，时间标签打开时间网格，");
    GalleryNote(Pickers, 300, 296, u"点击外部即关闭。");
    Form->Pose = [Open] { Open->DropDown(); };
    // The pointer rests on the open field, where it opened the popup.
    Form->SetHotControl(Open);

    TPelluxPanel* Minutes = GalleryCard(Form, 552, 68, 328, 340, u"分钟网格");
    auto* Grid = Make<TPelluxTimeBox>(Minutes, Bounds(16, 44, 296, 220));
    Grid->SetKind(bkMinute);
    Grid->SetFocusNum(30);
    Grid->SetHeaderColor(RGB(241, 245, 251));
    Grid->SetFrameColor(GalleryLine);
    Grid->SetCellFocusColor(RGB(200, 222, 250));
    GalleryNote(Minutes, 16, 280, u"网格的标题、边框与选中色均可设置；");
    GalleryNote(Minutes, 16, 300, u"弹出窗口中的网格随窗口缩放。");

    // Calendars: the control's own look, and the demo colours with a range.
    TPelluxPanel* Months = GalleryCard(Form, 20, 420, 520, 262, u"月历");
    GalleryCalendar(Months, 16, 44, Day);
    auto* Ranged = GalleryCalendar(Months, 272, 44, Day);
    Ranged->SetFont(Form->Font());
    Ranged->HeaderFont()->SetName(DemoFaceName);
    Ranged->HeaderFont()->SetColor(DemoMuted);
    Ranged->CellFont()->SetName(DemoFaceName);
    Ranged->CellFont()->SetColor(DemoInk);
    Ranged->SetHeaderColor(RGB(241, 245, 251));
    Ranged->SetFrameColor(GalleryLine);
    Ranged->SetCellFocusColor(RGB(200, 222, 250));
    Ranged->SetHolidayTextColor(RGB(214, 72, 56));
    Ranged->SetMinDate(EncodeDate(2026, 3, 9));
    Ranged->SetMaxDate(EncodeDate(2026, 3, 27));
    GalleryNote(Months, 16, 216,
                u"周日起始的 7 × 6 网格，相邻月份的日期为灰色；右侧限定 3 月 9 日至 27 日，");
    GalleryNote(Months, 16, 236, u"范围外的日期更浅，不能悬停或选中；周末可用单独的文字颜色。");

    // The time grids: the hour grid and the minute grid.
    TPelluxPanel* Grids = GalleryCard(Form, 552, 420, 328, 262, u"时间网格");
    // As high as the calendars beside it.
    auto* Hours = Make<TPelluxTimeBox>(Grids, Bounds(16, 44, 160, 157));
    Hours->SetFocusNum(9);
    GalleryNote(Grids, 192, 48, u"小时 0–23，");
    GalleryNote(Grids, 192, 68, u"5 × 5，末格留空；");
    GalleryNote(Grids, 192, 88, u"分钟与秒钟");
    GalleryNote(Grids, 192, 108, u"0–59，10 × 6。");
    GalleryNote(Grids, 16, 216, u"点选数字即写回时间并关闭网格，");
    GalleryNote(Grids, 16, 236, u"右上角的叉号只关闭。");
}
