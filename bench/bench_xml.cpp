// Reading and writing a generated 10 MB XML document (elements, attributes, text,
// comments, CDATA), measured in pairs with pugixml doing the same work on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "support/bench_paired.h"
#include "xml/uQvXmlDocument.h"

#ifdef QV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

// Every allocation of the program is counted, so a parse can report its allocations. Not
// inlined, so the compiler does not take the malloc inside for a mismatch with delete.
namespace {
size_t Allocations = 0;
}  // namespace

[[gnu::noinline]] void* operator new(size_t Size) {
    ++Allocations;
    if (void* P = std::malloc(Size == 0 ? 1 : Size)) return P;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* P) noexcept {
    std::free(P);
}
[[gnu::noinline]] void operator delete(void* P, size_t) noexcept {
    std::free(P);
}

namespace {

// An indented catalogue of items, about 10 MB.
const std::string& Document() {
    static const std::string Text = [] {
        std::string S = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<catalog version=\"2\">\n";
        for (int I = 0; S.size() < 10 * 1000 * 1000; ++I) {
            const std::string N = std::to_string(I);
            S += "  <item id=\"" + N + "\" name=\"Item " + N + "\" price=\"" + std::to_string(I % 997) +
                 ".50\" stock='" + std::to_string(I * 7 % 1000) + "'>\n";
            S += "    <title>Title of item " + N + "</title>\n";
            S += "    <description>A longer text about item " + N +
                 " that runs over a line, with an &amp; and a &lt;tag&gt; in it.</description>\n";
            S += "    <!-- note " + N + " -->\n";
            S += "    <data><![CDATA[raw <bytes> & more " + N + "]]></data>\n";
            S += "    <tags><tag>a</tag><tag>b</tag><empty/></tags>\n";
            S += "  </item>\n";
        }
        return S + "</catalog>\n";
    }();
    return Text;
}

int CountNodes(const TQvXmlDocument& Doc) {
    int Count = 0;
    std::vector<const TXmlNode*> Pending;
    for (int I = 0; I < Doc.RootNodeCount(); ++I) Pending.push_back(Doc.RootNodes(I));
    while (!Pending.empty()) {
        const TXmlNode* N = Pending.back();
        Pending.pop_back();
        ++Count;
        for (int I = 0; I < N->NodeCount(); ++I) Pending.push_back(N->Nodes(I));
    }
    return Count;
}

// Each row runs long enough for some tens of pairs.
constexpr double PairedSeconds = 1.5;

// Arg 0: white space kept as nodes (the default) / pugixml's parse_full; 1: dropped /
// parse_default | parse_comments.
void BM_XmlParse(benchmark::State& State) {
    const bool Compact = State.range(0) == 1;
    const std::string& Text = Document();
    TMemoryStream Stream(Text);
    TQvXmlDocument Doc(nullptr);
    if (Compact) Doc.SetXmlFormat(xfCompact);
    size_t Before = 0, After = 0;
    auto Ours = [&] {
        Stream.SetPosition(0);
        Before = Allocations;
        Doc.LoadFromStream(Stream);
        After = Allocations;
    };
#ifdef QV_HAVE_PUGIXML
    const unsigned Options = Compact ? pugi::parse_default | pugi::parse_comments : pugi::parse_full;
    pugi::xml_document Peer;
    RunPaired(State,
              Compact ? "XML parse, white space dropped / pugixml" : "XML parse, white space kept / pugixml",
              Ours, [&] {
                  const pugi::xml_parse_result R = Peer.load_buffer(Text.data(), Text.size(), Options);
                  if (!R) State.SkipWithError(R.description());
              });
#else
    RunAlone(State, Ours);
#endif
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
    const int Nodes = CountNodes(Doc);
    State.counters["nodes"] = Nodes;
    State.counters["allocs/node"] = static_cast<double>(After - Before) / Nodes;
}
BENCHMARK(BM_XmlParse)->Arg(0)->Arg(1)->MinTime(PairedSeconds)->Unit(benchmark::kMillisecond);

// UTF-8 with LF line ends into a memory stream / pugixml's format_raw into a reserved
// string.
void BM_XmlWrite(benchmark::State& State) {
    const std::string& Text = Document();
    TMemoryStream Stream(Text);
    TQvXmlDocument Doc(nullptr);
    Doc.LoadFromStream(Stream);
    Doc.SetEolStyle(esLF);
    auto Ours = [&] {
        TMemoryStream Out;
        Doc.SaveToStream(Out);
        benchmark::DoNotOptimize(Out.Size());
    };
#ifdef QV_HAVE_PUGIXML
    pugi::xml_document Peer;
    Peer.load_buffer(Text.data(), Text.size(), pugi::parse_full);
    struct TStringWriter : pugi::xml_writer {
        std::string Out;
        void write(const void* Data, size_t Size) override {
            Out.append(static_cast<const char*>(Data), Size);
        }
    };
    RunPaired(State, "XML write / pugixml format_raw", Ours, [&] {
        TStringWriter W;
        W.Out.reserve(Text.size() + Text.size() / 8);
        Peer.save(W, "", pugi::format_raw);
        benchmark::DoNotOptimize(W.Out.size());
    });
#else
    RunAlone(State, Ours);
#endif
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_XmlWrite)->MinTime(PairedSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
