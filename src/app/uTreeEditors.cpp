#include "app/uTreeEditors.h"

#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxSpinEdit.h"
#include "platform/uQvMessages.h"
#include "platform/uQvStrUtils.h"

TTreeEditorsEditLink::~TTreeEditorsEditLink() { FreeEditor(); }

void TTreeEditorsEditLink::FreeEditor() {
    TPelluxPngEdit* E = Editor();
    FEdit = nullptr;
    FEditAlive.reset();
    if (E == nullptr) return;
    // The editor may be inside one of its own messages (the key that ended the edit, the
    // focus leaving it, whose sender reads it afterwards): it goes once that is over. Its
    // tree frees it should the tree go first; the release then finds no window.
    const TWndMethod Previous = FPreviousProc;
    E->WindowProc = [E, Previous](TMessage& M) {
        if (M.Msg == CM_RELEASE) {
            delete E;
            return;
        }
        Previous(M);
    };
    PostMessage(E->Handle(), CM_RELEASE, 0, 0);
}

bool TTreeEditorsEditLink::PrepareEdit(TQvBaseTree* Tree, PQvNode Node, int Column) {
    FTree = Tree;
    FTreeAlive = Tree->AliveCheck();
    FNode = Node;
    FColumn = Column;
    FTextAtExit.reset();
    FreeEditor();
    TPelluxPngEdit* E = nullptr;
    try {
        E = NewEditor(*Tree->GetNodeData<TEmployeeRow>(Node));
        if (E == nullptr) return true;
        E->SetVisible(false);
        // Without fixed margins the text and the spin buttons centre in the row's height.
        E->Space()->SetActive(false);
        E->SetParent(Tree);
        // After the parent, which would scale a font given before it once more.
        E->SetFont(Tree->Font());
    } catch (const std::exception&) {
        delete E;
        return false;
    }
    FEdit = E;
    FEditAlive = E->AliveCheck();
    HookEditor(E);
    return true;
}

TPelluxPngEdit* TTreeEditorsEditLink::NewEditor(const TEmployeeRow& Row) {
    // Made without an owner: the tree it is placed in frees it should the tree go first.
    switch (FColumn) {
        case 1:
        case 2:
        case 3:
        case 6: {
            auto* E = new TPelluxEdit(nullptr);
            E->SetTextKind(FColumn == 6 ? tkNumReal : tkAll);
            E->SetText(FColumn == 1 ? Row.Name : FColumn == 2 ? Row.Role : FColumn == 3 ? Row.Address
                                                                                        : FloatToStr(Row.Salary));
            return E;
        }
        case 4: {
            auto* E = new TPelluxSpinEdit(nullptr);
            E->SetValue(Row.Age);
            return E;
        }
        case 5: {
            auto* E = new TPelluxDatetimePicker(nullptr);
            E->SetFormat(u"yyyy/mm/dd");
            E->SetKind(tkDate);
            E->SetDate(Row.JoinDate);
            return E;
        }
        default: return nullptr;
    }
}

void TTreeEditorsEditLink::HookEditor(TPelluxPngEdit* E) {
    FPreviousProc = E->WindowProc;
    const TWndMethod Previous = FPreviousProc;
    E->WindowProc = [this, E, Previous](TMessage& M) {
        // Ending the edit may free the link, which replaces this procedure (and so frees
        // it): what is needed afterwards is copied first.
        const TWndMethod Next = Previous;
        const TQvAliveCheck Alive = E->AliveCheck();
        if (M.Msg == WM_KEYDOWN) {
            WORD Key = static_cast<WORD>(M.WParam);
            EditKeyDown(Key, KeyDataToShiftState(M.LParam));
            if (Key == 0 || !Alive.Alive()) return;
        } else if (M.Msg == CM_EXIT) {
            FTextAtExit = E->Text();
        }
        Next(M);
    };
}

void TTreeEditorsEditLink::EditKeyDown(WORD& Key, TShiftState Shift) {
    TQvBaseTree* T = Tree();
    if (T == nullptr) return;
    switch (Key) {
        case VK_RETURN:
            // The tree ends the edit, which may free this link: nothing of it is touched after.
            Key = 0;
            T->EndEditNode();
            break;
        case VK_ESCAPE:
            Key = 0;
            T->CancelEditNode();
            break;
        case VK_UP:
        case VK_DOWN:
            if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) break;
            if (dynamic_cast<TPelluxSpinEdit*>(Editor()) != nullptr) break;
            PostMessage(T->Handle(), WM_KEYDOWN, Key, 0);
            Key = 0;
            break;
        default: break;
    }
}

bool TTreeEditorsEditLink::BeginEdit() {
    TPelluxPngEdit* E = Editor();
    if (E == nullptr) return false;
    E->Show();
    E->SetFocus();
    // Typing replaces the value, as in a grid.
    if (!E->ReadOnly()) E->SelectAll();
    return true;
}

bool TTreeEditorsEditLink::EndEdit() {
    TPelluxPngEdit* E = Editor();
    TQvBaseTree* T = Tree();
    if (E != nullptr && T != nullptr) {
        Store(*T->GetNodeData<TEmployeeRow>(FNode), E, FTextAtExit ? *FTextAtExit : E->Text());
        T->InvalidateNode(FNode);
    }
    HideEditor();
    return true;
}

void TTreeEditorsEditLink::Store(TEmployeeRow& Row, TPelluxPngEdit* E, const String& Text) const {
    switch (FColumn) {
        case 1: Row.Name = Text; break;
        case 2: Row.Role = Text; break;
        case 3: Row.Address = Text; break;
        case 4: {
            // The spin edit's value is its text clamped to its range; a text that is no
            // number leaves the age as it was.
            int Age = 0;
            if (TryStrToInt(Trim(Text), Age)) Row.Age = static_cast<TPelluxSpinEdit*>(E)->Value();
            break;
        }
        case 5: Row.JoinDate = static_cast<TPelluxDatetimePicker*>(E)->Date(); break;
        case 6: {
            double Salary = 0;
            if (TryStrToFloat(Trim(Text), Salary)) Row.Salary = Salary;
            break;
        }
        default: break;
    }
}

bool TTreeEditorsEditLink::CancelEdit() {
    HideEditor();
    return true;
}

void TTreeEditorsEditLink::HideEditor() {
    TPelluxPngEdit* E = Editor();
    if (E == nullptr) return;
    TQvBaseTree* T = Tree();
    if (E->Focused() && T != nullptr && T->CanFocus()) {
        const TQvAliveCheck Alive = E->AliveCheck();
        T->SetFocus();
        if (!Alive.Alive()) return;
    }
    E->Hide();
}

TRect TTreeEditorsEditLink::GetBounds() {
    TPelluxPngEdit* E = Editor();
    return E != nullptr ? E->BoundsRect() : TRect{};
}

void TTreeEditorsEditLink::SetBounds(TRect R) {
    TPelluxPngEdit* E = Editor();
    TQvBaseTree* T = Tree();
    if (E == nullptr || T == nullptr) return;
    const TRect Cell = T->GetDisplayRect(FNode, FColumn, false);
    R.Left = Cell.Left;
    R.Right = Cell.Right;
    E->SetBoundsRect(R);
}

void TTreeEditorsEditLink::ProcessMessage(TMessage& Message) {
    if (TPelluxPngEdit* E = Editor()) E->WindowProc(Message);
}
