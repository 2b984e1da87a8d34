#pragma once
// Paired measurement of our code against a peer library. On a machine shared with other
// work the speed of both swings by a factor of two within seconds, so two separate runs
// give a ratio of two different machines. Here every iteration runs one call of ours and
// one of the peer's back to back (which goes first alternates), times each on the thread's
// CPU clock and keeps the ratio of the pair; the row reports the median ratio with its
// quartiles. The pairs of every run of a row (repetitions included) are pooled, and the
// program prints one line per row when it ends.
//
//   void BM_FillRect(benchmark::State& State) {
//       ... set both up ...
//       RunPaired(State, "FillRectTS / pixman OVER fill", [&] { ours(); }, [&] { peer(); });
//   }

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

class TPairedTimes {
public:
    TPairedTimes(benchmark::State& State, std::string Row);
    ~TPairedTimes();
    TPairedTimes(const TPairedTimes&) = delete;
    TPairedTimes& operator=(const TPairedTimes&) = delete;

    // Runs F and returns the thread CPU time it took, in nanoseconds.
    template <typename F>
    static double Time(F&& Fn) {
        const double Start = Now();
        Fn();
        return Now() - Start;
    }
    void Add(double Ours, double Peer);

private:
    static double Now() {
        timespec T;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
        return static_cast<double>(T.tv_sec) * 1e9 + static_cast<double>(T.tv_nsec);
    }

    benchmark::State& FState;
    std::string FRow;
    std::vector<double> FOurs, FPeer;
};

template <typename O, typename P>
void RunPaired(benchmark::State& State, std::string Row, O&& Ours, P&& Peer) {
    TPairedTimes Times(State, std::move(Row));
    bool OursFirst = true;
    for (auto _ : State) {
        double TOurs, TPeer;
        if (OursFirst) {
            TOurs = TPairedTimes::Time(Ours);
            TPeer = TPairedTimes::Time(Peer);
        } else {
            TPeer = TPairedTimes::Time(Peer);
            TOurs = TPairedTimes::Time(Ours);
        }
        Times.Add(TOurs, TPeer);
        OursFirst = !OursFirst;
    }
}

// Our side alone, where the peer is not built in.
template <typename O>
void RunAlone(benchmark::State& State, O&& Ours) {
    for (auto _ : State) Ours();
}

// Prints the pooled figures of every paired row run so far (the shared main calls it once
// the benchmarks have run).
void PrintPairedSummary();
