// The tour's message stops: popup messages and every kind of message box, and their sheet.

#include "tour_stops.h"

#include "app/frmMain.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxPopupMessage.h"
#include "framework/uQvApplication.h"
#include "platform/uQvInput.h"

namespace tour {

namespace {

// The messages sheet: a stack of popup messages, a question with its check box and an
// error, each cut from the screen while shown.
TPelluxPopupMessage* Popups = nullptr;
std::vector<TCrop> MessageCrops;

void CropMessages(TRect R) {
    MessageCrops.push_back(CropScreen(R));
}

void ShowPopups() {
    Popups = new TPelluxPopupMessage(MainForm);
    Popups->SetClosePause(0);
    for (TFont* F :
         {Popups->TitleFont(), Popups->TextFont(), Popups->Button()->Font(), Popups->Button()->HotFont()}) {
        F->SetName(u"微软雅黑");
        F->SetSize(9);
    }
    Popups->TitleFont()->SetColor(clWhite);
    Popups->TitleFont()->SetStyle(TFontStyles{fsBold});
    Popups->TextFont()->SetColor(RGB(51, 62, 77));
    Popups->Button()->Font()->SetColor(RGB(51, 62, 77));
    Popups->Button()->HotFont()->SetColor(RGB(70, 144, 220));
    Popups->Popup(u"保存成功", u"报表“2026 年第三季度销售汇总”已保存到共享目录。", miSuccess);
    Popups->Popup(u"同步失败", u"与服务器的连接已断开，12 条记录尚未上传，系统将在网络恢复后自动重试。",
                  miFailue);
    Popups->Button()->SetVisible(true);
    Popups->Button()->SetCaption(u"查看");
    Popups->Popup(u"新消息", u"张经理邀请您参加明天上午 10:00 的项目评审会议。", miInformation);
}

// The popups' column.
TRect PopupsRect() {
    TRect R = Popups->List().front()->BoundsRect();
    for (const TPelluxPopupForm* P : Popups->List()) {
        R.Left = std::min(R.Left, P->Left());
        R.Top = std::min(R.Top, P->Top());
    }
    return R;
}

// Cuts the box on show into the sheet, ends it and shows the next one.
void NextBox(const char16_t* Caption, const char16_t* Text, TQvMsgIcon Icon,
             TQvMsgButtons Buttons) {
    Headless->Step([] {
        CropMessages(Screen->ActiveForm()->BoundsRect());
        // Not every set of buttons answers Esc.
        Screen->ActiveForm()->SetModalResult(mrCancel);
    });
    Headless->Step([=] { SkinMessageBox(Caption, Text, Icon, Buttons); });
}

// The popups' column at the left, the message boxes in two columns beside it (each into
// the shorter one), on a neutral ground.
void SaveMessagesSheet() {
    constexpr int Margin = 24;
    const TCrop& Popups = MessageCrops.front();
    int ColumnW[2] = {0, 0}, ColumnH[2] = {Margin, Margin};
    std::vector<std::pair<int, int>> Places;  // column and top of each box
    for (size_t I = 1; I < MessageCrops.size(); ++I) {
        const TRect& R = MessageCrops[I].R;
        const int Column = ColumnH[1] < ColumnH[0] ? 1 : 0;
        Places.emplace_back(Column, ColumnH[Column]);
        ColumnW[Column] = std::max(ColumnW[Column], R.Width());
        ColumnH[Column] += R.Height() + Margin;
    }
    const int Left0 = 2 * Margin + Popups.R.Width(), Left1 = Left0 + ColumnW[0] + Margin;
    const int W = Left1 + ColumnW[1] + Margin;
    const int H = std::max({Popups.R.Height() + 2 * Margin, ColumnH[0], ColumnH[1]});
    TSheet Sheet(W, H);
    Sheet.Paste(Popups, Margin, Margin);
    for (size_t I = 1; I < MessageCrops.size(); ++I) {
        const auto [Column, Top] = Places[I - 1];
        Sheet.Paste(MessageCrops[I], Column == 0 ? Left0 : Left1, Top);
    }
    Sheet.Save("gallery-messages");
}

}  // namespace

std::vector<TStop> MessagesStops() {
    return {
        {"popup-messages",
         [] {
             Headless->Step(ShowPopups);
             Headless->Delay(400);
         }},
        {"message-question",
         [] {
             Headless->Step([] {
                 CropMessages(PopupsRect());
                 bool DontShow = false;
                 SkinMessageBoxEx(u"确认", u"是否保存对“销售汇总”所做的更改？\n关闭后未保存的内容将会丢失。", micQuestion,
                                  -100000, -100000, DontShow, true, {mbYes, mbNo, mbCancel});
             });
         }},
        {"message-error", [] { NextBox(u"错误", u"无法连接到服务器 192.168.1.20:8080。\n请检查网络设置后重试。", micError, {mbOK}); }},
        {"message-warning",
         [] {
             NextBox(u"警告", u"磁盘空间不足 1 GB，导出大型报表可能失败。\n是否仍要继续？", micWarning,
                     {mbRetry, mbIgnore, mbAbort});
         }},
        {"message-info", [] { NextBox(u"提示", u"新版本 3.2 已可用，将在下次启动时安装。", micInfo, {mbOK, mbCancel}); }},
        {"message-ok", [] { NextBox(u"完成", u"数据已成功导入，共 1,284 条记录。", micOK, {mbOK}); }},
        {"main-after-messages",
         [] {
             Headless->Step([] {
                 CropMessages(Screen->ActiveForm()->BoundsRect());
                 SaveMessagesSheet();
             });
             Keys({VK_ESCAPE});
             Headless->Step([] {
                 for (TPelluxPopupForm* P : std::vector<TPelluxPopupForm*>(Popups->List())) P->Close();
             });
         }},
    };
}

}  // namespace tour
