#pragma once
// TPelluxSearchEdit: the skinned edit with a magnifier that drops a list of suggestions
// under itself as the user types (TSEPopupListForm), matching its Items by the typed text
// and, with Options's ActivePinyinFilter, by the initials of their pinyin ("zg" finds
// "中国"). Down and Up walk the list (the edit shows the focused item), Enter takes it,
// Esc, a click elsewhere or the focus leaving closes the list.
//
// Each edit keeps its own list; a closed list is freed once the handler that closed it
// has returned.

#include <memory>

#include "controls/frmSEPopupList.h"
#include "controls/uPelluxEdit.h"

class TStringList;

struct TPelluxSearchEditDefaults {
    static constexpr int Width = 140;
    static constexpr const char16_t* TextHint = u"Search";
};

class TPelluxSearchEdit : public TPelluxPngEdit {
public:
    explicit TPelluxSearchEdit(TComponent* AOwner);
    ~TPelluxSearchEdit() override;

    TStrings* Items() const;
    void SetItems(const TStrings* Value);
    TSEPopupListOptions* Options() const { return FOptions.get(); }
    void SetOptions(const TSEPopupListOptions* Value) { FOptions->Assign(Value); }

    // The list is open.
    bool DroppedDown() const { return FDropDown; }
    // The open list of this edit, nullptr when closed.
    TSEPopupListForm* PopupList() const;

    // Opens the list filtered by the text (an open one only filters again).
    virtual void DropDown();
    // Closes the list, taking its accepted item as the text.
    virtual void CloseUp();

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    // The focus leaving the edit closes its list, as Esc does.
    void DoExit() override;

private:
    void OpenList();
    // Hides the list and lets the message loop free it.
    void ReleaseList();
    // Moves the list's focus with FIgnoreClick set.
    void Walk(bool Forward);

    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TSEPopupListOptions> FOptions;
    TSEPopupListForm* FList = nullptr;
    bool FDropDown = false;
    bool FIgnoreClick = false;
};

void RegisterPelluxSearchEdit();
