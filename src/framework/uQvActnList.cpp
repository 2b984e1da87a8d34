/*
 * Connects actions to the clients that use them and to the action lists that hold them. A link
 * registers with one action, which keeps every registered link in FClients. A property change goes
 * to the links first, then to the action's field, then out as Change. Executing through a link
 * runs the action's list handler, or else the action's own OnExecute. Each handler may free the
 * action, so callers keep a weak pointer to its FLife and touch no member once it has expired.
 */
#include "framework/uQvActnList.h"

#include <algorithm>

#include "framework/uQvImgList.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvScopeExit.h"

// ---- TBasicActionLink -----------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
    // Takes this link out of the action's FClients, so the action never calls a freed link.
    if (FAction != nullptr) FAction->UnRegisterChanges(this);
}

// RegisterChanges sets FAction itself. Passing nullptr only unregisters, which leaves FAction
// null.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction != nullptr) FAction->UnRegisterChanges(this);
    if (Value != nullptr) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    // Nothing of this link is touched once the action ran: its handler may free the client.
    TBasicAction* A = FAction;
    if (A == nullptr) return false;
    // The handler may free the action, so this weak pointer tells whether A can still be used once
    // it returns.
    const std::weak_ptr<char> Life = A->FLife;
    A->SetActionComponent(AComponent);
    bool Result = false;
    {
        const TQvScopeExit OnExit([&] {
            if (!Life.expired()) A->SetActionComponent(nullptr);
        });
        Result = A->Execute();
    }
    return Result;
}

bool TBasicActionLink::Update() {
    return FAction != nullptr && FAction->Update();
}

void TBasicActionLink::Change() {
    // The handler is copied before the call, so a handler that replaces OnChange does not destroy
    // the function that is running. The same copy is made before each handler call below.
    const TNotifyEvent Handler = OnChange;
    if (Handler) Handler(FAction);
}

// A basic link ignores the execute handler, although TBasicAction::SetOnExecute still passes it to
// every link.
void TBasicActionLink::SetOnExecute(const TNotifyEvent&) {}

bool TActionLink::IsCustomAction() const {
    return dynamic_cast<const TCustomAction*>(Action()) != nullptr;
}

// ---- TBasicAction ---------------------------------------------------------------------

TBasicAction::~TBasicAction() {
    // Links left pointing here would unregister from a freed action, so each one is cut loose.
    for (TBasicActionLink* Link : FClients) Link->FAction = nullptr;
}

bool TBasicAction::Execute() {
    const TNotifyEvent Handler = OnExecute;
    if (!Handler) return false;
    Handler(this);
    return true;
}

bool TBasicAction::Update() {
    const TNotifyEvent Handler = OnUpdate;
    if (!Handler) return false;
    Handler(this);
    return true;
}

void TBasicAction::SetActionComponent(TComponent* Value) {
    if (Value == FActionComponent) return;
    // The pair stays registered afterwards: removing it would also take away a client's
    // own request to hear of this action's end.
    if (Value != nullptr) Value->FreeNotification(this);
    FActionComponent = Value;
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
    const TNotifyEvent New = Value;
    // The links hear of the new handler first. If one of them freed this action, nothing more of
    // it is touched.
    if (!ForEachLink([&New](TBasicActionLink* Link) { Link->SetOnExecute(New); })) return;
    OnExecute = New;
    Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    // A link already registered here is not added twice. A link registered with another action is
    // moved from it.
    if (Value == nullptr || Value->FAction == this) return;
    if (Value->FAction != nullptr) Value->FAction->UnRegisterChanges(Value);
    Value->FAction = this;
    FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    const auto It = std::find(FClients.begin(), FClients.end(), Value);
    // A link that is not registered is ignored.
    if (It == FClients.end()) return;
    (*It)->FAction = nullptr;
    FClients.erase(It);
}

bool TBasicAction::ForEachLink(const std::function<void(TBasicActionLink*)>& Proc) {
    const std::weak_ptr<char> Life = FLife;
    // Walks a copy, because a call may register or unregister links. A link is called only if it
    // is still registered when its turn comes. The false result tells the caller that this action
    // was freed during the walk.
    for (TBasicActionLink* Link : std::vector<TBasicActionLink*>(FClients)) {
        if (Life.expired()) return false;
        if (std::find(FClients.begin(), FClients.end(), Link) != FClients.end()) Proc(Link);
    }
    return !Life.expired();
}

void TBasicAction::Change() {
    ForEachLink([](TBasicActionLink* Link) { Link->Change(); });
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// ---- TContainedAction -----------------------------------------------------------------

TContainedAction::~TContainedAction() {
    // Leaving the list here keeps the list's FActions from holding a freed action.
    SetActionList(nullptr);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList != nullptr) {
        auto& L = FActionList->FActions;
        // This action is in the old list's FActions, because this setter put it there and the
        // list's destructor clears FActionList before the list goes.
        L.erase(std::find(L.begin(), L.end(), this));
    }
    FActionList = Value;
    if (Value != nullptr) Value->FActions.push_back(this);
}

int TContainedAction::Index() const {
    // Gives -1 without a list, otherwise this action's place in its list's order.
    if (FActionList == nullptr) return -1;
    const auto& L = FActionList->FActions;
    return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TContainedAction::SetCategory(const String& Value) {
    if (Value == FCategory) return;
    FCategory = Value;
    Change();
}

bool TContainedAction::Execute() {
    const std::weak_ptr<char> Life = LifeToken();
    // The list's OnExecute goes first; when it sets Handled, the action's own handler does not
    // run. The list's handler may free this action, hence the check below.
    if (FActionList != nullptr && FActionList->ExecuteAction(this)) return true;
    return !Life.expired() && TBasicAction::Execute();
}

bool TContainedAction::Update() {
    const std::weak_ptr<char> Life = LifeToken();
    if (FActionList != nullptr && FActionList->UpdateAction(this)) return true;
    return !Life.expired() && TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const {
    return FActionList;
}

void TContainedAction::SetParentComponent(TComponent* Value) {
    // A parent that is not an action list is ignored.
    if (auto* List = dynamic_cast<TCustomActionList*>(Value)) SetActionList(List);
}

// ---- TCustomAction --------------------------------------------------------------------

template <typename V, typename TTell>
void TCustomAction::Set(V& Field, const V& Value, TTell Tell) {
    // Setting the current value does nothing. Otherwise each TActionLink hears of New through
    // Tell, and basic links are skipped. Then the field is stored and Change reaches every link.
    // Example: SetEnabled(false) while enabled calls each TActionLink's SetEnabled(false), then
    // sets FEnabled to false and calls Change.
    if (Field == Value) return;
    // A copy: Value may live in a client that a link changes.
    const V New = Value;
    const bool Alive = ForEachLink([&New, Tell](TBasicActionLink* Link) {
        if (auto* L = dynamic_cast<TActionLink*>(Link)) (L->*Tell)(New);
    });
    if (!Alive) return;
    Field = New;
    Change();
}

void TCustomAction::SetCaption(const String& Value) {
    Set(FCaption, Value, &TActionLink::SetCaption);
}

void TCustomAction::SetChecked(bool Value) {
    Set(FChecked, Value, &TActionLink::SetChecked);
}

void TCustomAction::SetEnabled(bool Value) {
    Set(FEnabled, Value, &TActionLink::SetEnabled);
}

void TCustomAction::SetHint(const String& Value) {
    Set(FHint, Value, &TActionLink::SetHint);
}

void TCustomAction::SetImageIndex(int Value) {
    Set(FImageIndex, Value, &TActionLink::SetImageIndex);
}

void TCustomAction::SetShortCut(TShortCut Value) {
    Set(FShortCut, Value, &TActionLink::SetShortCut);
}

void TCustomAction::SetVisible(bool Value) {
    Set(FVisible, Value, &TActionLink::SetVisible);
}

bool TCustomAction::Execute() {
    const std::weak_ptr<char> Life = LifeToken();
    // Runs OnUpdate first, so that the handler can set Enabled. A disabled action, or one freed by
    // that handler, returns false without running any execute handler.
    Update();
    if (Life.expired() || !FEnabled) return false;
    return TContainedAction::Execute();
}

// ---- TCustomActionList ----------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* AOwner)
    : TComponent(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
    // A change in the image list is passed on as this list's own Change.
    FImageChangeLink->OnChange = [this](TObject*) { Change(); };
}

TCustomActionList::~TCustomActionList() {
    // Each action forgets this list, so its own destructor does not erase it from a freed vector.
    for (TContainedAction* A : FActions) A->FActionList = nullptr;
}

TContainedAction* TCustomActionList::Actions(int Index) const {
    if (Index < 0 || Index >= ActionCount()) RaiseListIndexError(Index);
    return FActions[static_cast<size_t>(Index)];
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (QvFollowImageList(FImages, Value, FImageChangeLink.get(), this)) Change();
}

bool TCustomActionList::RunHandler(const TActionEvent& Handler, TBasicAction* Action) {
    const TActionEvent Run = Handler;
    if (!Run) return false;
    // Handled starts false, so a handler that leaves it alone lets the action fall through to its
    // own handler.
    bool Handled = false;
    Run(Action, Handled);
    return Handled;
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    return RunHandler(OnExecute, Action);
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    return RunHandler(OnUpdate, Action);
}

void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only actions owned by Root are given. Proc gets a copy of the list, so it may add or remove
    // actions.
    for (TContainedAction* A : std::vector<TContainedAction*>(FActions))
        if (A->Owner() == Root) Proc(A);
}

void TCustomActionList::Change() {
    const TNotifyEvent Handler = OnChange;
    if (Handler) Handler(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The dying list may be past its own destructor here: only the pointer is dropped.
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        Change();
    }
}

// ---- Registration ---------------------------------------------------------------------

void RegisterQvActnList() {
    // Each class is registered after its base, and the image list types before the Images property
    // that names TCustomImageList.
    RegisterQvImgList();
    RegisterClass<TBasicAction, TComponent>(u"TBasicAction");
    RegisterClass<TContainedAction, TBasicAction>(u"TContainedAction")
        .Prop(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
    using A = TCustomAction;
    RegisterClass<TCustomAction, TContainedAction>(u"TCustomAction")
        .Prop(u"Caption", &A::Caption, &A::SetCaption)
        .Prop(u"Checked", &A::Checked, &A::SetChecked, false)
        .Prop(u"Enabled", &A::Enabled, &A::SetEnabled, true)
        .Prop(u"Hint", &A::Hint, &A::SetHint)
        .Prop(u"ImageIndex", &A::ImageIndex, &A::SetImageIndex, -1)
        .Prop(u"ShortCut", &A::ShortCut, &A::SetShortCut, TShortCut{0})
        .Prop(u"Visible", &A::Visible, &A::SetVisible, true);
    RegisterClass<TAction, TCustomAction>(u"TAction");
    RegisterClass<TCustomActionList, TComponent>(u"TCustomActionList")
        .Component<TCustomImageList>(u"Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
    RegisterClass<TActionList, TCustomActionList>(u"TActionList");
}
