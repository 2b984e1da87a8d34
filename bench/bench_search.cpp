// The search edit's list over 100,000 suggestions: filtering by a two-letter pinyin prefix
// (every item's text and initials compared, the matching rows shown, the height fitted),
// and the pinyin of a 1,000-character Chinese text.
#include <benchmark/benchmark.h>

#include "controls/frmSEPopupList.h"
#include "controls/uPelluxControls.h"
#include "controls/uQvPyCode.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvStringList.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvCodePages.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"

namespace {

constexpr int Suggestions = 100000;
const char16_t* const Cities[] = {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"南京", u"宝鸡", u"成都"};

void BM_SearchListFilterByPinyinInitials(benchmark::State& State) {
    QvInstallHeadless();
    RegisterPelluxControls();
    AppInit();
    auto* List = Create<TSEPopupListForm>(Application);
    List->Options()->SetActivePinyinFilter(true);
    TStringList Items;
    for (int I = 0; I < Suggestions; ++I) Items.Add(String(Cities[I % 8]) + u"门店 " + IntToStr(I));
    List->SetItems(&Items);
    bool Flip = false;
    for (auto _ : State) {
        List->SetFilter(Flip ? u"bj" : u"sh");
        Flip = !Flip;
    }
    State.counters["matches"] = List->MatchCount();
    AppShutdown();
    QvResetWindowSystem();
}
BENCHMARK(BM_SearchListFilterByPinyinInitials)->Unit(benchmark::kMillisecond);

void BM_PinyinOfAThousandCharacters(benchmark::State& State) {
    String Text;
    while (Text.size() < 1000) Text += u"中华人民共和国国务院办公厅关于印发通知";
    Text.resize(1000);
    const std::string Gbk = StringToCodePage(Text, 936);
    for (auto _ : State) benchmark::DoNotOptimize(PinyinOf(Gbk));
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_PinyinOfAThousandCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
