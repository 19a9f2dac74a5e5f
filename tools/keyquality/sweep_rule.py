#!/usr/bin/env python3
"""Calibrates the key acceptance rule offline from a trace written by `lira_keyquality --trace FILE`.

Prints, per condition, how the evidence (margin, stableSeconds, confidence, ...) is spread where the
rule in force accepted a right key and where it accepted a wrong one, and over every result heard
for 5 s or more; then searches threshold rules of the form

    accept when key >= 0, listened >= L, confidence >= C, margin >= M and stableSeconds >= S

with one set of thresholds for results the detector judges accompanied and one for those it judges a
lone voice (its accompanied and soloVoice flags); a result that is neither is never accepted. The band thresholds are chosen
first (no wrong key at all), then the voice thresholds (at most 1 wrong key in 20 pieces sung alone),
each as often right as possible, soonest. Needs numpy (Debian: python3-numpy).

usage: sweep_rule.py TRACE.csv
"""

import csv
import itertools
import sys

import numpy as np

QUANTILES = (10, 25, 50, 75, 90)


class Traces:
    """Every result of every run, as flat arrays; each run's rows are contiguous and in time order."""

    def __init__(self, path):
        with open(path, newline="") as f:
            rows = list(csv.DictReader(f))
        if not rows:
            raise SystemExit(f"{path}: no results")

        def column(name, kind=float):
            return np.array([kind(r[name]) for r in rows])

        runs = [(r["piece"], r["condition"]) for r in rows]
        self.run_names = list(dict.fromkeys(runs))
        index = {name: i for i, name in enumerate(self.run_names)}
        self.run = np.array([index[r] for r in runs])
        self.accompanied_run = np.array([c == "accompanied" for _, c in self.run_names])
        self.seconds = column("seconds")
        self.listened = column("listened")
        self.key = column("key", int)
        self.true_key = column("trueKey", int)
        self.confidence = column("confidence")
        self.margin = column("margin")
        self.stable = column("stableSeconds")
        self.solo = column("soloVoice", int) == 1
        self.accompanied = column("accompanied", int) == 1
        self.chord_rate = column("chordWeight") / np.maximum(self.listened, 1e-3)
        self.accepted_now = column("accepted", int) == 1
        self.right = self.key == self.true_key

    def first_accepted(self, accepted):
        """Per run: the row of the first accepted result, or -1."""
        first = np.full(len(self.run_names), -1)
        rows = np.flatnonzero(accepted)
        runs, at = np.unique(self.run[rows], return_index=True)
        first[runs] = rows[at]
        return first


class Outcome:
    """What a rule makes of every run, counted as the targets are."""

    def __init__(self, traces, first):
        self.figures = {}
        for accompanied in (False, True):
            runs = np.flatnonzero(traces.accompanied_run == accompanied)
            rows = first[runs]
            taken = rows[rows >= 0]
            right = taken[traces.right[taken]]
            seconds = traces.seconds[taken]
            self.figures[accompanied] = {
                "runs": len(runs),
                "right": len(right),
                "wrong": len(taken) - len(right),
                "none": int(np.sum(rows < 0)),
                "right10": int(np.sum(traces.seconds[right] <= 10.0)),
                "right20": int(np.sum(traces.seconds[right] <= 20.0)),
                "median": float(np.median(seconds)) if len(seconds) else float("nan"),
                "max": float(np.max(seconds)) if len(seconds) else float("nan"),
            }

    def __getitem__(self, accompanied):
        return self.figures[accompanied]

    def line(self, accompanied):
        f = self.figures[accompanied]
        return (f"{'accompanied' if accompanied else 'melody alone':13s} right {f['right']:3d}  wrong {f['wrong']:3d}  "
                f"none {f['none']:3d}  right<=10s {f['right10']:3d}  right<=20s {f['right20']:3d}  "
                f"accept s median {f['median']:5.1f} max {f['max']:5.1f}  (of {f['runs']})")

    def meets_targets(self):
        alone, band = self.figures[False], self.figures[True]
        return (alone["wrong"] * 20 <= alone["runs"] and alone["right20"] * 2 >= alone["runs"]
                and band["wrong"] == 0 and band["right10"] * 100 >= 95 * band["runs"])


def quantile_line(name, values):
    if len(values) == 0:
        return f"    {name:12s}        -"
    q = np.percentile(values, QUANTILES)
    return f"    {name:12s} " + " ".join(f"{v:8.3f}" for v in q) + f"   (min {np.min(values):.3f}, max {np.max(values):.3f})"


def print_spread(traces, title, rows_of):
    print(title)
    print(f"    {'':12s} " + " ".join(f"{q:7d}%" for q in QUANTILES))
    for accompanied in (False, True):
        for right in (True, False):
            rows = rows_of(accompanied, right)
            print(f"  {'accompanied' if accompanied else 'melody alone'}, {'right' if right else 'wrong'} key: {len(rows)} results")
            if len(rows) == 0:
                continue
            for name, values in (("margin", traces.margin), ("stableSeconds", traces.stable),
                                 ("confidence", traces.confidence), ("listened", traces.listened),
                                 ("chords/s", traces.chord_rate)):
                print(quantile_line(name, values[rows]))
    print()


def branch_accepts(traces, thresholds):
    listened, confidence, margin, stable = thresholds
    return ((traces.key >= 0) & (traces.listened >= listened) & (traces.confidence >= confidence)
            & (traces.margin >= margin) & (traces.stable >= stable))


BAND_GRID = dict(listened=(2.0, 3.0, 4.0, 5.0), confidence=(0.0, 0.3, 0.4, 0.5),
                 margin=(0.0, 0.05, 0.1, 0.15, 0.2, 0.25), stable=(0.0, 0.5, 1.0, 2.0, 3.0))
VOICE_GRID = dict(listened=(5.0, 6.0, 7.0, 8.0, 10.0, 12.0), confidence=(0.0, 0.6, 0.65, 0.7, 0.75, 0.8),
                  margin=(0.1, 0.15, 0.18, 0.2, 0.22, 0.25, 0.3, 0.35), stable=(0.0, 1.0, 2.0, 4.0, 6.0, 8.0))


def grid(g):
    return itertools.product(g["listened"], g["confidence"], g["margin"], g["stable"])


def describe(thresholds):
    listened, confidence, margin, stable = thresholds
    return f"listened >= {listened:g} s, confidence >= {confidence:g}, margin >= {margin:g}, stable >= {stable:g} s"


def sweep(traces, banded, voiced, title):
    """banded: rows that take the band thresholds; voiced: rows that take the voice thresholds."""
    print(title)
    # The band thresholds first: no wrong key anywhere, as many right within 10 s as can be, soonest.
    candidates = []
    for t in grid(BAND_GRID):
        outcome = Outcome(traces, traces.first_accepted(banded & branch_accepts(traces, t)))
        if outcome[True]["wrong"] == 0 and outcome[False]["wrong"] == 0:
            candidates.append((-outcome[True]["right10"], outcome[True]["median"], -outcome[False]["right"], t, outcome))
    candidates.sort(key=lambda c: c[:3])
    if not candidates:
        print("  no band thresholds in the grid accept without a wrong key\n")
        return
    band = candidates[0][3]
    print(f"  band:  {describe(band)}")
    print("         " + candidates[0][4].line(True))

    # Then the voice thresholds: at most 1 wrong in 20 sung alone, none accompanied, as many right by 20 s as can be.
    with_band = banded & branch_accepts(traces, band)
    candidates = []
    for t in grid(VOICE_GRID):
        outcome = Outcome(traces, traces.first_accepted(with_band | (voiced & branch_accepts(traces, t))))
        alone = outcome[False]
        if alone["wrong"] * 20 <= alone["runs"] and outcome[True]["wrong"] == 0:
            candidates.append((-alone["right20"], -outcome[True]["right10"], alone["wrong"], alone["median"], t, outcome))
    candidates.sort(key=lambda c: c[:4])
    if not candidates:
        print("  no voice thresholds in the grid keep wrong keys to 1 in 20\n")
        return
    for rank, c in enumerate(candidates[:3]):
        print(f"  voice: {describe(c[4])}" + ("   (best)" if rank == 0 else ""))
        print("         " + c[5].line(False))
        print("         " + c[5].line(True))
    best = candidates[0][5]
    print(f"  targets {'met' if best.meets_targets() else 'NOT met'} by the best\n")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    traces = Traces(sys.argv[1])

    current = Outcome(traces, traces.first_accepted(traces.accepted_now))
    print("The rule in force (the trace's 'accepted' column)")
    print("  " + current.line(False))
    print("  " + current.line(True))
    print()

    first = traces.first_accepted(traces.accepted_now)
    taken = first[first >= 0]
    print_spread(traces, "Evidence where the rule in force accepted (one result per run)",
                 lambda accompanied, right: taken[(traces.accompanied_run[traces.run[taken]] == accompanied)
                                                  & (traces.right[taken] == right)])
    heard = np.flatnonzero((traces.listened >= 5.0) & (traces.key >= 0))
    print_spread(traces, "Evidence over every result once 5 s are heard (many per run)",
                 lambda accompanied, right: heard[(traces.accompanied_run[traces.run[heard]] == accompanied)
                                                  & (traces.right[heard] == right)])

    sweep(traces, traces.accompanied, traces.solo, "Thresholds by the detector's accompanied and soloVoice flags")


if __name__ == "__main__":
    main()
