#!/usr/bin/env python3
"""Prints compare_imagemagick.sh's lines from the figures its runs kept.

  compare_report.py speed <figures> <label> <goal> <vips goal> <rmse> [<vips rmse>]
      <figures>.ours, .theirs (ImageMagick) and .vips hold "wall user system kilobytes" a run,
      <figures>.open "wall processor" a run; a goal is a speed ratio ("10x"), seconds ("3s"),
      our processor time under a fraction of the peer's ("cpu/3"), several joined by commas,
      or "-" for none. Verdicts compare whole processes; the device-open figure is printed
      beside them and decides nothing.
  compare_report.py benchmark <json> <counters>
      prints one line of a Google Benchmark's JSON output for its figures files: "wall user 0
      kilobytes" of one iteration for a benchmark whose counters give processor seconds (cpu_s)
      and peak megabytes (peak_mb), or the named counters' values.
  compare_report.py process <label> <figures>
      prints the medians of "wall user system kilobytes" runs of a whole process.
  compare_report.py memory <label> <figures>:<pixels> ...
      fits the median peak memory of each side to base + bytes per pixel by least squares.
"""
import statistics
import sys


def runs(path):
    try:
        with open(path) as lines:
            return [[float(x) for x in line.split()] for line in lines if line.strip()]
    except FileNotFoundError:
        return []


def medians(path):
    rows = runs(path)
    return [statistics.median(column) for column in zip(*rows)] if rows else None


def verdict(met):
    return "met" if met else "NOT met"


def speed(figures, label, goal, vips_goal, rmse, vips_rmse=""):
    ours, running = medians(figures + ".ours"), medians(figures + ".open")
    peers = [(name, medians(f"{figures}.{side}"), wanted, difference)
             for name, side, wanted, difference in (("ImageMagick", "theirs", goal, rmse),
                                                    ("vips", "vips", vips_goal, vips_rmse))]
    print(label)
    wall, user, system, kilobytes = ours
    print(f"  ours, whole process      {wall:7.2f} s  CPU {user + system:7.2f} s  {kilobytes / 1024:6.0f} MiB"
          f"  {(user + system) / wall:4.1f} cores")
    if running:
        print(f"  ours, device open        {running[0]:7.2f} s  CPU {running[1]:7.2f} s   (one export; no verdict)")
    for name, figures_of_peer, _, _ in peers:
        if figures_of_peer:
            peer_wall, peer_user, peer_system, peer_kilobytes = figures_of_peer
            # The cores it kept busy show whether it ran at its best.
            print(f"  {name:24} {peer_wall:7.2f} s  CPU {peer_user + peer_system:7.2f} s  {peer_kilobytes / 1024:6.0f} MiB"
                  f"  {(peer_user + peer_system) / peer_wall:4.1f} cores")
    for name, figures_of_peer, wanted, difference in peers:
        for goal in wanted.split(","):
            judge(goal, name, ours, running, figures_of_peer)
        if difference and figures_of_peer:
            print(f"  outputs differ from {name}'s by RMSE {difference}")


def judge(goal, name, ours, running, peer):
    """Prints the verdict of one goal of ours against a peer's medians (None where it has none)."""
    if goal.endswith("x") and peer:
        ratio = peer[0] / ours[0]
        beside = f" (device open {peer[0] / running[0]:.2f}x)" if running else ""
        print(f"  against {name}: {ratio:.2f}x faster, whole process{beside}; "
              f"goal >= {float(goal[:-1]):g}x: {verdict(ratio >= float(goal[:-1]))}")
    elif goal.startswith("cpu/") and peer:
        share = (ours[1] + ours[2]) / (peer[1] + peer[2])
        print(f"  against {name}: {share:.2f} of its processor time, whole process; "
              f"goal under 1/{goal[4:]}: {verdict(share < 1 / float(goal[4:]))}")
    elif goal.endswith("mb"):
        print(f"  peak {ours[3] / 1024:.0f} MB; goal under {float(goal[:-2]):g} MB: {verdict(ours[3] / 1024 < float(goal[:-2]))}")
    elif goal.endswith("s"):
        print(f"  goal under {float(goal[:-1]):g} s, whole process: {verdict(ours[0] < float(goal[:-1]))}"
              + (f" (device open {running[0]:.2f} s)" if running else ""))


def fit(points):
    """Least-squares line through (pixels, bytes): base bytes and bytes per pixel."""
    mean_x = statistics.mean(x for x, _ in points)
    mean_y = statistics.mean(y for _, y in points)
    slope = sum((x - mean_x) * (y - mean_y) for x, y in points) / sum((x - mean_x) ** 2 for x, _ in points)
    return mean_y - slope * mean_x, slope


def memory(label, arguments):
    sizes = [(figures, int(pixels)) for figures, pixels in (argument.rsplit(":", 1) for argument in arguments)]
    print(f"memory, {label}")
    lines = {}
    for side in ("ours", "theirs"):
        points = [(pixels, medians(f"{figures}.{side}")[3] * 1024) for figures, pixels in sizes]
        base, per_pixel = fit(points)
        lines[side] = per_pixel
        name = "ours" if side == "ours" else "ImageMagick"
        peaks = ", ".join(f"{y / 2**20:.0f}" for _, y in points)
        print(f"  {name:12} peaks {peaks} MiB; fit {base / 2**20:6.0f} MiB + {per_pixel:5.2f} bytes a pixel")
    ratio = lines["ours"] / lines["theirs"] if lines["theirs"] > 0 else float("inf")
    print(f"  ours grows by {ratio:.2f} of ImageMagick's bytes a pixel; goal <= 1/3: {verdict(ratio <= 1 / 3)}")


def benchmark(path, counters):
    """The figures of a Google Benchmark's first run, from its JSON output."""
    import json
    with open(path) as output:
        run = json.load(output)["benchmarks"][0]
    if counters == "export":
        seconds = run["real_time"] / {"ms": 1e3, "us": 1e6, "ns": 1e9, "s": 1}[run["time_unit"]]
        print(f"{seconds} {run['cpu_s']} 0 {run['peak_mb'] * 1024}")
    else:
        print(" ".join(str(run[counter]) for counter in counters.split(",")))


def process(label, figures):
    wall, user, system, kilobytes = medians(figures)
    print(f"  {label:24} {wall:7.2f} s  CPU {user + system:7.2f} s  {kilobytes / 1024:6.0f} MiB")


if __name__ == "__main__":
    if len(sys.argv) in (7, 8) and sys.argv[1] == "speed":
        speed(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "benchmark":
        benchmark(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "process":
        process(*sys.argv[2:])
    elif len(sys.argv) >= 5 and sys.argv[1] == "memory":
        memory(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)
