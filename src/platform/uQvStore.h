#pragma once
// The setter of most stored properties: Value goes into Field and Tell runs (a repaint, a
// change event), only when the two differ, so storing an equal value tells no one.

template <typename V, typename TTell>
void QvStore(V& Field, const V& Value, TTell&& Tell) {
    if (Field == Value) return;
    Field = Value;
    Tell();
}
