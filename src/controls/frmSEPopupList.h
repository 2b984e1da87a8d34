#pragma once
// TSEPopupListForm: the search edit's list of suggestions. A borderless window that never
// takes the activation, under (or above) its edit, with a one-column skinned tree of the
// items that match the typed filter (by text and, when asked, by pinyin initials), a
// skinned scroll bar and a menu-like dialog that reports a click outside it.

#include <memory>
#include <string>
#include <vector>

#include "controls/uPelluxComboBoxEx.h"
#include "framework/uQvForms.h"

class TPelluxPanel;
class TPelluxPngEdit;
class TPelluxScrollBar;
class TPelluxStringTree;
class TQvLikeMenuDlg;
class TStringList;
class TStrings;
struct TQvNode;

struct TSEPopupListOptionsDefaults {
    static constexpr int DropdownMenuHeight = 0;
    static constexpr int DropdownMenuWidth = 0;
    static constexpr int ItemHeight = 25;
};

class TSEPopupListOptions : public TComboBoxExCustomOptions {
public:
    TSEPopupListOptions();
    void Assign(const TPersistent* Source) override;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { Change(FItemHeight, Value); }

private:
    int FItemHeight = TSEPopupListOptionsDefaults::ItemHeight;
};

class TSEPopupListForm : public TForm {
public:
    explicit TSEPopupListForm(TComponent* AOwner);
    ~TSEPopupListForm() override;

    TStrings* Items() const;
    // Copies the items and lists them all again, in order.
    void SetItems(const TStrings* Value);
    TSEPopupListOptions* Options() const { return FOptions.get(); }
    void SetOptions(const TSEPopupListOptions* Value);
    // The edit the list belongs to: it is placed under it and shows the focused item.
    TPelluxPngEdit* ParentEdit() const { return FParentEdit; }
    void SetParentEdit(TPelluxPngEdit* Value);

    const String& Filter() const { return FFilter; }
    // Shows only the matching items, none selected; an automatic height fits them.
    void SetFilter(const String& Value);
    // How many items match the filter.
    int MatchCount() const;

    // The accepted item (-1: none) and the focused one.
    int ItemIndex() const { return FItemIndex; }
    int NewItemIndex() const { return FNewItemIndex; }
    // Accepts the focused item and ends the dialog (which closes the list through its edit).
    void Done();
    // Ends the dialog without accepting.
    void Cancel();
    // Focuses the next (previous) matching item, wrapping at the ends.
    void SelectNext();
    void SelectPrev();

    TPelluxPanel* Panel() const { return FPnl1; }
    TPelluxStringTree* TreeList() const { return FTreeList; }
    TPelluxScrollBar* ScrollBar() const { return FSb1; }
    TQvLikeMenuDlg* MenuDlg() const { return FMenuDlg; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Resize() override;

private:
    void ApplyOptions();
    void RebuildTree();
    bool Matches(int Index, const String& UpperFilter) const;
    void FocusNode(TQvNode* Node);
    void FocusChanged(TQvNode* Node);
    // Under the edit, or above it when the work area ends first.
    void PlaceAtEdit();

    TPelluxPanel* FPnl1 = nullptr;
    TPelluxStringTree* FTreeList = nullptr;
    TPelluxScrollBar* FSb1 = nullptr;
    TQvLikeMenuDlg* FMenuDlg = nullptr;
    std::unique_ptr<TStringList> FItems;
    // Upper-cased texts and pinyin initials of the items, made once per item list.
    std::vector<String> FUpperTexts;
    std::vector<String> FUpperInitials;
    int FItemIndex = -1;
    int FNewItemIndex = -1;
    std::unique_ptr<TSEPopupListOptions> FOptions;
    TPelluxPngEdit* FParentEdit = nullptr;
    String FFilter;
};

void RegisterSEPopupList();
