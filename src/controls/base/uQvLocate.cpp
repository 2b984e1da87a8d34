/*
 * Holds two small persisted settings objects: a position with X, Y and alignment, and four margins
 * with an on/off switch. Each setter stores through QvStore with Changed as its notification, and
 * Changed passes the change to OnChange when a handler is set. RegisterQvLocate makes both classes
 * and the TQvAlign names known to stored layouts, together with their defaults.
 */
#include "controls/base/uQvLocate.h"

#include "framework/uQvRegistry.h"
#include "platform/uQvStore.h"


// ---- TQvLocateObj -------------------------------------------------------------------------

void TQvLocateObj::SetAlign(TQvAlign Value) {
    QvStore(FAlign, Value, [this] { Changed(); });
}

void TQvLocateObj::SetX(int Value) {
    QvStore(FX, Value, [this] { Changed(); });
}

void TQvLocateObj::SetY(int Value) {
    QvStore(FY, Value, [this] { Changed(); });
}

void TQvLocateObj::Assign(const TPersistent* Source) {
    // Assign goes through the setters, so OnChange may fire once per field rather than once in
    // all; any other source is left to TPersistent::Assign.
    if (const auto* From = dynamic_cast<const TQvLocateObj*>(Source)) {
        SetX(From->FX);
        SetY(From->FY);
        SetAlign(From->FAlign);
        return;
    }
    TPersistent::Assign(Source);
}

void TQvLocateObj::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TQvSpaceSize -------------------------------------------------------------------------

void TQvSpaceSize::SetActive(bool Value) {
    QvStore(FActive, Value, [this] { Changed(); });
}

void TQvSpaceSize::SetLeft(int Value) {
    QvStore(FLeft, Value, [this] { Changed(); });
}

void TQvSpaceSize::SetTop(int Value) {
    QvStore(FTop, Value, [this] { Changed(); });
}

void TQvSpaceSize::SetRight(int Value) {
    QvStore(FRight, Value, [this] { Changed(); });
}

void TQvSpaceSize::SetBottom(int Value) {
    QvStore(FBottom, Value, [this] { Changed(); });
}

void TQvSpaceSize::Assign(const TPersistent* Source) {
    // The same per-field notification applies here, Active first and then the four margins.
    if (const auto* From = dynamic_cast<const TQvSpaceSize*>(Source)) {
        SetActive(From->FActive);
        SetLeft(From->FLeft);
        SetTop(From->FTop);
        SetRight(From->FRight);
        SetBottom(From->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

void TQvSpaceSize::Changed() {
    if (OnChange) OnChange(this);
}

// ---- Registration -------------------------------------------------------------------------

void RegisterQvLocate() {
    // Registers the alignment names that the Align property below stores.
    RegisterEnum<TQvAlign>(u"TQvAlign", {u"agLeft", u"agRight"});
    RegisterClass<TQvLocateObj, TPersistent>(u"TQvLocateObj")
        .Prop(u"Align", &TQvLocateObj::Align, &TQvLocateObj::SetAlign, agLeft)
        .Prop(u"X", &TQvLocateObj::X, &TQvLocateObj::SetX, 0)
        .Prop(u"Y", &TQvLocateObj::Y, &TQvLocateObj::SetY, 0);
    // Margins are active by default and each defaults to 0.
    RegisterClass<TQvSpaceSize, TPersistent>(u"TQvSpaceSize")
        .Prop(u"Active", &TQvSpaceSize::Active, &TQvSpaceSize::SetActive, true)
        .Prop(u"Left", &TQvSpaceSize::Left, &TQvSpaceSize::SetLeft, 0)
        .Prop(u"Top", &TQvSpaceSize::Top, &TQvSpaceSize::SetTop, 0)
        .Prop(u"Right", &TQvSpaceSize::Right, &TQvSpaceSize::SetRight, 0)
        .Prop(u"Bottom", &TQvSpaceSize::Bottom, &TQvSpaceSize::SetBottom, 0);
}
