/*
 * Turns paired timings into per-run counters and a pooled, end-of-program summary. A TPairedTimes
 * gathers one ours/peer time per iteration. Its destructor writes the run's median times and
 * median ratio with quartiles, then appends the raw pairs to a process-wide list keyed by row
 * name. PrintPairedSummary reads that list after every run.
 */
#include "support/bench_paired.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The pairs of one row over every run of it in this program.
struct TPooledRow {
    std::string Row;
    std::vector<double> Ours, Peer, Ratio;
};

// Function-local static: built on first use and shared by every run of the program.
std::vector<TPooledRow>& Pooled() {
    static std::vector<TPooledRow> Rows;
    return Rows;
}

// Linear search by name; an unseen row is appended, so the summary lists rows in the order their
// first run ended.
TPooledRow& PooledRow(const std::string& Row) {
    auto& Rows = Pooled();
    const auto It = std::find_if(Rows.begin(), Rows.end(), [&](const TPooledRow& R) { return R.Row == Row; });
    if (It != Rows.end()) return *It;
    Rows.push_back(TPooledRow{Row, {}, {}, {}});
    return Rows.back();
}

// The value at fraction Q of the sorted values, between neighbours linearly.
double Quantile(std::vector<double> V, double Q) {
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    // Worked numbers: with 4 values and Q=0.5, Pos is 1.5, giving halfway between V[1] and V[2];
    // with 5 values and Q=0.25, Pos is 1.0, giving V[1].
    const double Pos = Q * static_cast<double>(V.size() - 1);
    const auto Low = static_cast<size_t>(Pos);
    // Clamped so Q=1 reads the last value and never one past it.
    const size_t High = std::min(Low + 1, V.size() - 1);
    const double Frac = Pos - static_cast<double>(Low);
    return V[Low] + (V[High] - V[Low]) * Frac;
}

std::vector<double> Ratios(const std::vector<double>& Ours, const std::vector<double>& Peer) {
    std::vector<double> R(Ours.size());
    // A pair whose peer time is not positive gets ratio 0, and that 0 is pooled with the rest.
    for (size_t I = 0; I < R.size(); ++I) R[I] = Peer[I] > 0 ? Ours[I] / Peer[I] : 0;
    return R;
}

// A time in nanoseconds as "123.4 us" or "12.34 ms".
std::string Duration(double Ns) {
    char Text[32];
    // 1e7 ns is 10 ms; below that, 2.5e6 ns prints as "2500.0 us".
    if (Ns >= 1e7)
        std::snprintf(Text, sizeof Text, "%.2f ms", Ns / 1e6);
    else
        std::snprintf(Text, sizeof Text, "%.1f us", Ns / 1e3);
    return Text;
}

}  // namespace

TPairedTimes::TPairedTimes(benchmark::State& State, std::string Row) : FState(State), FRow(std::move(Row)) {}

TPairedTimes::~TPairedTimes() {
    // A run with no pairs sets no counters and adds nothing to the pool.
    if (FOurs.empty()) return;
    const std::vector<double> R = Ratios(FOurs, FPeer);
    FState.counters["ours_us"] = Quantile(FOurs, 0.5) / 1e3;
    FState.counters["peer_us"] = Quantile(FPeer, 0.5) / 1e3;
    FState.counters["ratio"] = Quantile(R, 0.5);
    FState.counters["ratio_q1"] = Quantile(R, 0.25);
    FState.counters["ratio_q3"] = Quantile(R, 0.75);
    // Each run, repetitions included, appends its per-pair ratios here; the summary takes
    // quantiles of these pooled ratios.
    TPooledRow& P = PooledRow(FRow);
    P.Ours.insert(P.Ours.end(), FOurs.begin(), FOurs.end());
    P.Peer.insert(P.Peer.end(), FPeer.begin(), FPeer.end());
    P.Ratio.insert(P.Ratio.end(), R.begin(), R.end());
}

void TPairedTimes::Add(double Ours, double Peer) {
    FOurs.push_back(Ours);
    FPeer.push_back(Peer);
}

void PrintPairedSummary() {
    if (Pooled().empty()) return;
    std::printf(
        "Paired rows (ours / peer per pair, thread CPU time): median ratio [quartiles], "
        "median times, pairs\n");
    for (const TPooledRow& P : Pooled())
        std::printf("  %-58s %5.2f [%.2f-%.2f]  %s / %s  n=%zu\n", P.Row.c_str(), Quantile(P.Ratio, 0.5),
                    Quantile(P.Ratio, 0.25), Quantile(P.Ratio, 0.75), Duration(Quantile(P.Ours, 0.5)).c_str(),
                    Duration(Quantile(P.Peer, 0.5)).c_str(), P.Ratio.size());
    std::fflush(stdout);
}
