#pragma once
// TPelluxPngEdit: the skinned single-line edit, written on the self-painted
// control base. Its editing rules are the model of uQvEditModel; this class draws it (skin
// border, items, text hint, each character with its selection, the caret blinking every
// 500 ms on the backend clock, horizontal scroll) and feeds it keys, characters, the
// mouse, the clipboard and the input method. It answers the window-text messages, shows a
// bilingual context menu (by the system's locale), holds embedded items and owns
// a balloon tip component.
//
// TPelluxEdit is the same class published for stored layouts. The password, spin and
// search edits, the combo box's text field and the date-time picker build on it through
// the virtual operations below (the measuring and painting steps, Change, the setters of
// Text, SelText, CursorPos and MaxLength).
//
// Departures (docs/decisions.md, "The skinned edit"): the caret is drawn at the caret
// (not at the selection's start), a click maps to the nearer edge of the character under
// it, item room is recomputed in device pixels on every paint, and the edit keeps its
// z-order on hover.

#include <memory>
#include <unordered_map>
#include <vector>

#include "controls/base/uPelluxCtrls.h"
#include "controls/base/uQvLocate.h"
#include "controls/base/uSimpleTimer.h"
#include "controls/uPelluxTips.h"
#include "controls/uQvEditModel.h"
#include "controls/uQvItemsInEdit.h"
#include "framework/uQvHints.h"
#include "framework/uQvMenus.h"
#include "platform/uQvImm.h"

class TPelluxPngEdit : public TPelluxCustomControl {
public:
    explicit TPelluxPngEdit(TComponent* AOwner);
    ~TPelluxPngEdit() override;

    // ---- text and editing (the model's rules) ----
    const String& Text() const { return FModel.Text(); }
    virtual void SetText(const String& Value);
    TQvTextKind TextKind() const { return FModel.TextKind(); }
    void SetTextKind(TQvTextKind Value);
    TEditCharCase CharCase() const { return FModel.CharCase(); }
    void SetCharCase(TEditCharCase Value);
    virtual int MaxLength() const { return FModel.MaxLength(); }
    virtual void SetMaxLength(int Value);
    bool ReadOnly() const { return FModel.ReadOnly(); }
    void SetReadOnly(bool Value);
    int CursorPos() const { return FModel.CaretPos(); }
    // Extends the selection while Shift or the left button is held (the last key or mouse
    // event's state), else collapses it onto the caret.
    virtual void SetCursorPos(int Value);
    int SelStart() const { return FModel.SelStart(); }
    void SetSelStart(int Value) { FModel.SetSelStart(Value); }
    int SelLength() const { return FModel.SelLength(); }
    void SetSelLength(int Value) { FModel.SetSelLength(Value); }
    String SelText() const { return FModel.SelText(); }
    virtual void SetSelText(const String& Value);
    const TQvEditModel& Model() const { return FModel; }

    virtual void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();
    // Selects [Start, Start + Len) with the caret at its end, read-only or not (a
    // control's own selection: the combo box's completion, a cell editor).
    void Select(int Start, int Len) { FModel.Select(Start, Len); }
    void Undo() {}
    void ClearUndo() {}
    void SetSelTextBuf(const Char*) {}
    // At most BufSize - 1 units of the selection and a terminator; the count written.
    virtual int GetSelTextBuf(Char* Buffer, int BufSize);
    bool CanUndo() const { return false; }
    bool Modified() const { return false; }
    void SetModified(bool) {}

    // ---- looks ----
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    const String& TextHint() const { return FTextHint; }
    void SetTextHint(const String& Value) { Change(FTextHint, Value); }
    bool TextHintHideInKey() const { return FTextHintHideInKey; }
    void SetTextHintHideInKey(bool Value) { Change(FTextHintHideInKey, Value); }
    TFont* FontHint() const { return FFontHint.get(); }
    void SetFontHint(const TFont* Value) { FFontHint->Assign(Value); }
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool Value) { Change(FBorderVisible, Value); }
    const TQvResID& BorderNormal() const { return FBorderNormal; }
    void SetBorderNormal(const TQvResID& Value) { Change(FBorderNormal, Value); }
    const TQvResID& BorderHot() const { return FBorderHot; }
    void SetBorderHot(const TQvResID& Value) { Change(FBorderHot, Value); }
    bool ShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TQvEditItems* EdItems() const { return FItems.get(); }
    void SetEdItems(const TQvEditItems* Value) { FItems->Assign(Value); }
    TQvSpaceSize* Space() const { return FSpace.get(); }
    void SetSpace(const TQvSpaceSize* Value) { FSpace->Assign(Value); }
    TColor CursorColor() const { return FCursorColor; }
    void SetCursorColor(TColor Value) { Change(FCursorColor, Value); }
    bool CursorVisible() const { return FCursorVisible; }
    void SetCursorVisible(bool Value);
    uint8_t SelColorAlpha() const { return FSelColorAlpha; }
    void SetSelColorAlpha(uint8_t Value) { Change(FSelColorAlpha, Value); }
    bool DisableIME() const { return FDisableIME; }
    void SetDisableIME(bool Value);
    bool BlockWinMsg() const { return FBlockWinMsg; }
    void SetBlockWinMsg(bool Value) { FBlockWinMsg = Value; }
    TPelluxEditTips* Tips() const { return FTips; }

    // ---- items ----
    virtual TQvEditItem* CreateNewItem();
    virtual TCollectionItemClass GetItemClass() const { return CollectionItemClass<TQvEditItem>(); }
    // The check-box item, made when ShowCheckBox was first turned on.
    TQvEditItem* CheckItem() const { return FCheckItem; }

    // ---- state the painting left (read by tests and descendants) ----
    // 1-based index of the first visible character.
    int FirstDisplayChar() const { return FFirstVisible + 1; }
    int CursorXPos() const { return FCursorXPos; }
    bool CursorShowing() const { return FCursorShowing; }
    // Room the items take at the left and right, in device pixels.
    int LeftOffset() const { return FLeftOffset; }
    int RightOffset() const { return FRightOffset; }
    // The text frame (rule 1): left edge, right limit, top.
    int TextLeft() const;
    int TextRight() const;
    int TextTop() const;
    // The built-in context menu, rebuilt each time it opens.
    TPopupMenu* DefaultPopupMenu() const { return FDefaultPopupMenu; }
    // Rebuilds the built-in menu as its opening does.
    void PrepareContextMenu() { ContextMenuPopup(); }
    // The caret x of the caret position (not waiting for a paint).
    int CaretX();
    // Text position nearest to client x.
    virtual int CaretIndexAt(int X);

    // Called after every edit of the text: the caret shows and blinks anew, repaint, then
    // OnChange (unless a font change is being processed).
    virtual void Change();

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;

    // Tags of the built-in menu's items.
    enum { tagUndo = 1, tagCut = 2, tagCopy = 3, tagPaste = 4, tagDelete = 5, tagSelectAll = 6 };

protected:
    using TPelluxCustomControl::Change;

    virtual void BuildContextMenu();
    virtual void ContextMenuPopup();
    virtual void ScrollToCaret();
    virtual int HintLineHeight();
    virtual int LineHeight();
    // Width of the characters in [From, To) (positions).
    virtual int TextRangeWidth(int From, int To);
    // Width of the character starting at Pos (a surrogate pair whole).
    virtual int CharWidthAt(int Pos);
    virtual void PaintCaret(TSurface32* Buffer, int X);
    virtual void PaintText(TSurface32* Buffer);
    virtual void PaintChar(TSurface32* Buffer, int X, int Y, const String& Ch, bool Selected);
    virtual void PaintItems(TSurface32* Buffer);
    virtual void PaintTextHint(TSurface32* Buffer);

    void DrawSkin(TSurface32* Buffer) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    void DoEnter() override;
    void DoExit() override;
    void FontChanged() override;
    void ScaledForPPI(int NewPPI) override;
    void Resize() override;
    void CreateWnd() override;

    // The room of the visible MakeSpace items, in device pixels; true when it changed.
    bool UpdateItemRoom();
    // The caret blink restarts: shown, the timer restarted while focused.
    void RestartBlink();
    TQvEditModel& EditModel() { return FModel; }
    TShiftState ShiftState() const { return FShiftState; }

private:
    class TPlatformClipboard;

    void CursorTimerTick();
    // Keeps the pixels under the caret's columns (before the caret is drawn on them).
    void SaveCaretUnder(TSurface32* B);
    void MenuClick(TObject* Sender);
    void ApplyIME();
    void UpdateCompositionWindow();
    void HideItemHint();
    void TrackItems(int X, int Y);
    void UpdateCheckImages();
    TSurface32& Measure();
    bool WindowTextMessage(TMessage& Message);
    void ImeMessage(TMessage& Message);

    TQvEditModel FModel;
    std::unique_ptr<TPlatformClipboard> FClipboard;
    bool FAutoSelect = true;
    bool FHot = false;
    std::unique_ptr<TQvEditItems> FItems;
    std::unique_ptr<TQvSpaceSize> FSpace;
    TQvResID FBorderNormal = u"PelluxBorderNormal";
    TQvResID FBorderHot = u"PelluxBorderHot";
    String FTextHint;
    std::unique_ptr<TFont> FFontHint;
    std::unique_ptr<TSimpleTimer> FCursorTimer;
    bool FBorderVisible = true;
    TColor FCursorColor = clBlack;
    bool FShowCheckBox = false;
    bool FChecked = false;
    TQvEditItem* FCheckItem = nullptr;
    bool FTextHintHideInKey = false;
    bool FBlockWinMsg = false;
    bool FDisableIME = false;
    HIMC FHImc = nullptr;
    TPelluxEditTips* FTips = nullptr;
    TPopupMenu* FDefaultPopupMenu = nullptr;
    bool FCursorVisible = true;
    uint8_t FSelColorAlpha = 255;
    THintWindow* FHintWindow = nullptr;
    TShiftState FShiftState;
    bool FLeftHeld = false;
    int FFirstVisible = 0;
    int FCursorXPos = 0;
    int FLeftOffset = 0;
    int FRightOffset = 0;
    bool FCursorShowing = false;
    bool FCMFontChanged = false;
    // Measuring: the widths of the code points met so far in the current font.
    std::unique_ptr<TSurface32> FMeasure;
    std::unordered_map<char32_t, int> FWidths;
    int FLineHeight = -1;
    // The buffer's pixels under the caret as the last paint left them.
    TRect FCaretRect;
    std::vector<TColor32> FCaretUnder;
};

class TPelluxEdit : public TPelluxPngEdit {
public:
    explicit TPelluxEdit(TComponent* AOwner) : TPelluxPngEdit(AOwner) {}
};

void RegisterPelluxEdit();
