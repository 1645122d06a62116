#!/usr/bin/env python3
"""The speed and memory goals the benchmark programs are held to.

  bench-goals.py --programs   prints the programs to build
  bench-goals.py --sources BENCH_SOURCE_DIR
                              checks the benchmark sources: every x_goal_ counter a program
                              prints has its row here, and no rate divides by processor time
  bench-goals.py BENCH_DIR    runs each program once on its goal rows (briefly) and exits
                              non-zero, naming every missed goal, when one is missed

Each goal is a counter that a benchmark row prints and the largest value it may take, and
one of three kinds:
  enforced  a miss fails the check: ratios to a reference timed side by side in the same
            process (both see the same machine load), memory, allocations, and absolute
            times and counts on the processor alone that meet their goal with a wide margin;
  reported  an absolute time that a loaded machine stretches (frames of the software
            renderer, whose threads compete for the cores; the main thread's wait for the
            tick's workers), or a ratio whose two sides use the cores differently (the open
            of a note decodes on every core, the plain read it is held to on one, so load
            stretches the first more): printed as met or missed, never failing the check;
  open      not reached yet: printed and listed as missed without failing the check.
A program with a missed enforced goal is run once more and its better figure counts, so a
single run disturbed by the machine does not fail the check. XELO_BENCH_ENFORCE_ALL=1
enforces every goal. Counters a goal names last are printed beside its figure.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

E, R, O = "enforced", "reported", "open"
# program, row (regular expression on the row's name), counter, largest value, kind, what it
# means[, counters printed beside the figure]
GOALS = [
    ("bench_analysis_fft", r"TickPath/[0-9]+", "x_fftw_estimate", 1.0, E,
     "FFT kernel on the tick's path no slower than FFTW (estimate plan)", ("fp_ceiling_pct",)),
    ("bench_analysis_fft", r"TickPath/[0-9]+", "x_fftw_measure", 1.0, E,
     "FFT kernel on the tick's path no slower than FFTW (measured plan)", ("fp_ceiling_pct",)),
    ("bench_analysis_fft", r"TickPath/[0-9]+", "x_goal_35pct", 1.0, R,
     "FFT kernel on the tick's path at 35 % of one core's floating-point ceiling or more (an absolute "
     "rate, which a loaded machine's shared cores lower)", ("fp_ceiling_pct",)),
    ("bench_analysis_fft", r"TickPath256/[0-9]+", "x_fftw_estimate", 1.0, O,
     "the same with the kernel held to 256-bit vectors, as processors without 512-bit ones run it "
     "(estimate plan)", ("fp_ceiling_pct",)),
    ("bench_analysis_fft", r"TickPath256/[0-9]+", "x_fftw_measure", 1.0, O,
     "the same with the kernel held to 256-bit vectors (measured plan)", ("fp_ceiling_pct",)),
    ("bench_analysis_tick", r"Tick/65536", "x_fftw_four", 1.1, E,
     "four-channel tick at 65,536 points within 1.1x FFTW doing the same four transforms"),
    ("bench_analysis_tick", r"TickWithCoherence/65536", "x_fftw_four", 1.6, E,
     "tick with the six coherence pairs within 1.6x FFTW doing the four transforms"),
    ("bench_analysis_tick", r"TickParallelWithCoherence/65536", "main_ms", 2.0, R,
     "tick with the six coherence pairs as the program runs it: the main thread waits within 2 ms",
     ("x_one_thread", "share_alone")),
    ("bench_analysis_tick", r"TickParallelWithCoherence/65536", "x_one_thread", 1.1, E,
     "tick with the six coherence pairs as the program runs it (the workers or the main thread alone, "
     "the faster as measured) costs the main thread no more than the tick on one thread (10 % for the "
     "noise of timing equal work alternately and for the workers' trials)",
     ("share_alone",)),
    ("bench_midi", r"BM_PeakEngineTickBrainStates", "x_period_1ms", 0.1, R,
     "1 ms MIDI tick with 16 brain-state set-ups within 100 us"),
    ("bench_instances_midi", r"BM_InstanceEnginesTick", "x_goal_20us", 1.0, R,
     "a sound instance's 1 ms tick of both MIDI engines, 16 set-ups each, within 20 us (an absolute time "
     "on the wall clock, which a loaded machine stretches)", ("us_per_tick",)),
    ("bench_decode", r"BM_DecodeBatches/240", "x_goal_10M", 1.0, E,
     "device records decoded at 10 million a second or more", ("records_per_s",)),
    ("bench_sound_input", r"BM_InputCallbackBuilding32768Window", "x_goal_0_5ms", 1.0, E,
     "the sound input callback that completes a 32,768-point window within 0.5 ms"),
    ("bench_output_motion", r"BM_MotionRulePass", "x_goal_2ms", 1.0, E,
     "one pass of the motion output's rules within 2 ms"),
    ("bench_phone_link", r"BM_PhoneFloodLongestEvent", "x_goal_10ms", 1.0, E,
     "no phone main-loop turn over 10 ms while the desktop floods the link"),
    ("bench_document", r"BM_SaveFullRecording", "x_copy", 2.0, R,
     "brain-note save within 2x a copy of the files it writes (document and backups; the copy "
     "waits on the disk, the save also lays the note out on the processor, which a loaded machine "
     "stretches alone)"),
    ("bench_document", r"BM_SaveFullRecording", "extra_MB", 64.0, E,
     "brain-note save within 64 MB beyond the recording"),
    ("bench_document", r"BM_OpenFullRecording", "x_read", 2.0, R,
     "brain-note open within 2x a plain read of the same file (page cache warm for both)"),
    ("bench_document", r"BM_OpenFullRecording", "extra_MB", 64.0, E,
     "brain-note open within 64 MB beyond the recording"),
    ("bench_document", r"BM_OpenNoteIntoFreshBuffers/0", "peak_x_buffers", 1.25, E,
     "brain-note open as at launch: peak resident size within 1.25x the buffers it fills"),
    ("bench_document", r"BM_OpenNoteIntoFreshBuffers/1", "peak_x_buffers", 1.25, E,
     "older brain note (decimal sample arrays) open as at launch: peak within 1.25x its buffers"),
    ("bench_document", r"BM_OpenNoteIntoFreshBuffers/0", "x_cat", 2.0, R,
     "brain-note open in a fresh process within 2x cat of the same file (the open decodes on every core, "
     "cat reads on one, so load stretches the open more)", ("cat_ms",)),
    ("bench_document", r"BM_OpenNoteIntoFreshBuffers/1", "x_cat", 2.0, R,
     "older brain note (decimal sample arrays) open in a fresh process within 2x cat of the same file "
     "(the open decodes on every core, cat reads on one, so load stretches the open more)", ("cat_ms",)),
    ("bench_document_export", r"BM_RawMicrovoltExportFullBufferOneChannel", "x_goal_3s", 1.0, E,
     "raw microvolt text export of 6,912,000 samples of one channel within 3 s"),
    ("bench_document_export", r"BM_SpectrumAndCoherenceExportOneHourFourChannels", "x_goal_1s", 1.0, E,
     "four-channel spectrum and coherence text export of one hour at 120 samples per second within 1 s"),
    ("bench_sound_waterfall", r"BM_CoherenceStepWithCounting", "x_goal_1ms", 1.0, E,
     "sound brain-state step of the coherence (selection 7) with its counting within 1 ms"),
    ("bench_sound_waterfall", r"BM_PairFrameWithStepEveryElement", "x_goal_33ms", 1.0, R,
     "sound waterfall pair frame with its step and every element, 800x600 on the software renderer, within 33 ms"),
    ("bench_graphs", r"BM_RawwaveMode6", "x_goal_10ms", 1.0, E,
     "raw-wave mode 6 redraw at 800x300, fftp 256, within 10 ms"),
    ("bench_graphs", r"BM_BargraphMode9", "x_goal_10ms", 1.0, E,
     "bar-graph mode 9 redraw at 800x300, fftp 256, within 10 ms"),
    ("bench_sound_displays", r"BM_SoundBargraphMode1PeakHold", "x_goal_10ms", 1.0, E,
     "sound bar-graph mode 1 with peak hold and both sound steps at 800x300, fftpSound 1024, within 10 ms"),
    ("bench_sound_displays", r"BM_SoundRawwaveMode0", "x_goal_10ms", 1.0, E,
     "sound raw-wave mode 0 with the block's scaling at 800x300, fftpSound 1024, within 10 ms"),
    ("bench_spectrum2d", r"BM_StereoPairFrameEveryElement", "x_goal_33ms", 1.0, R,
     "2D waterfall stereo pair frame with every element, 800x600 on the software renderer, within the 33 ms period",
     ("median_ms",)),
    ("bench_spectrum2d", r"BM_StereoPairFrameEveryElement", "x_goal_15ms", 1.0, O,
     "2D waterfall stereo pair frame with every element, 800x600 on the software renderer, within 15 ms"),
    ("bench_spectrum2d", r"BM_WindowRedrawMonoPairView", "x_tick_1_30s", 1.0, R,
     "2D waterfall window redraw (mono pair view) within its 1/30 s tick"),
    ("bench_speech", r"SpeechSynthesisIntoAFile", "x_goal_5x", 1.0, E,
     "speech synthesis at least 5x real time"),
    ("bench_network", r"BM_FloodLongestEvent", "x_goal_10ms", 1.0, E,
     "no main-loop turn over 10 ms while a phone floods the link"),
    ("bench_phone_mesh", r"BM_PhoneMeshFrameWave", "x_goal_0_2ms", 1.0, E,
     "phone brain mesh frame's processor work (one step and both meshes' vertex data) within 0.2 ms", ("us_per_frame",)),
    ("bench_max_external", r"BM_GetMSW", "x_goal_0_1ms", 1.0, E,
     "external library's getMSW (64 bands x 9 states x 64 rows, mesh and ranking) within 0.1 ms"),
    ("bench_spectrum3d", r"BM_FourChannelFrameEveryElement", "x_goal_33ms", 1.0, R,
     "3D waterfall frame (selection 13, 20 surfaces, 800x600) on the software renderer within 33 ms",
     ("median_ms",)),
    ("bench_spectrum3d", r"BM_OverlayOfASingleSourceWithBrainStateInfo", "x_goal_5ms", 1.0, R,
     "3D view's text overlay (one source, brain-state columns on, 800x600) on the software renderer within 5 ms",
     ("median_ms",)),
    ("bench_editor_page", r"BM_ChannelPageRedraw", "x_goal_20ms", 1.0, E,
     "brain-note channel page redraw (backdrop at fftp 1024, labels, eight boxes) within 20 ms"),
    ("bench_neurofeedback", r"BM_LayoutOneFrameFullSpectrum65536", "x_goal_10ms", 1.0, R,
     "training bar scene frame (layout 1, six elements, full spectrum at 65,536 points) within 10 ms"),
    ("bench_idle", r"BM_HeadlessSimulateIdle", "x_goal_2pct", 1.0, E,
     "idle headless program within 2% of a core"),
    ("bench_idle", r"BM_HeadlessSimulateIdle", "x_goal_150_wakeups", 1.0, E,
     "idle headless program wakes at most 150 times a second", ("wakeups_per_s",)),
    ("bench_screen_host", r"BM_RawWaveAndBothWaterfalls", "x_one_surface_per_frame", 1.0, R,
     "the raw wave and both waterfalls on screen: processor time per raw-wave frame below the "
     "one-surface host's, in the same run (0.87 on a quiet machine; a machine loaded past its cores "
     "brings both hosts to the same frames and the same time)", ("cpu_pct", "one_surface_cpu_pct", "frames_per_s", "one_surface_frames_per_s")),
    ("bench_screen_host", r"BM_RawWaveAndBothWaterfalls", "x_one_surface", 1.0, R,
     "the same: processor time a second below the one-surface host's (a loaded machine gives the faster "
     "host more frames to draw in the same second)"),
    ("bench_screen_host", r"BM_RawWaveAndBothWaterfalls", "x_serial_per_frame", 1.1, R,
     "the same with the OpenGL views rendered side by side: processor time per frame of the slower waterfall "
     "within 10 % of the views rendered one after another, in the same run (the software renderer's threads "
     "of the two contexts compete for a loaded machine's cores, which the serial frames leave to one)",
     ("cpu_pct", "serial_cpu_pct", "waterfalls_frames_per_s", "serial_waterfalls_frames_per_s")),
    ("bench_render_lanes", r"BM_BothWaterfallsSideBySide", "x_serial", 0.95, E,
     "a frame of the 2D and the 3D waterfall (800x600 each, on the software renderer) rendered side by side, "
     "each in its lane, at least 5 % faster than one after another, in turn in the same run",
     ("parallel_ms", "serial_ms")),
    ("bench_render_lanes", r"BM_BothWaterfallsSideBySide", "x_serial_cpu", 1.1, R,
     "the same: processor time a frame within 10 % of one after another (equal within the noise; the "
     "renderer's threads of the two contexts compete for a loaded machine's cores, which the serial frames "
     "leave to one)"),
    ("bench_screen_host", r"BM_RawWaveAndBothWaterfalls", "x_goal_25fps", 1.0, R,
     "the same: both waterfalls at 25 frames a second or more on the software renderer (an absolute rate, "
     "which a loaded machine lowers)", ("waterfalls_frames_per_s", "serial_waterfalls_frames_per_s")),
    ("bench_media", r"FrameAtRandomTime640x480", "x_goal_30ms", 1.0, E,
     "a 640x480 movie's picture at a random time (keyframe every 30 frames), median within 30 ms"),
    ("bench_capture", r"EncodeAndPreview640x480At30", "x_goal_10ms", 1.0, R,
     "a 640x480 camera picture at 30 a second recorded (Motion-JPEG, writer thread) and decoded for the preview, median within 10 ms"),
    ("bench_video_mixer", r"CompositeThreeChannels640x480At800x705", "x_goal_8ms", 1.0, R,
     "three 640x480 movie channels (two masked) composited at 800x705 on the software renderer, median refresh within 8 ms"),
    ("bench_sound_players", r"TenVoicesReversed512Frames", "x_goal_0_5ms", 1.0, E,
     "ten sound files at rate -1.37 (44.1 kHz files, 48 kHz output) mixed into a 512-frame block within 0.5 ms"),
    ("bench_sound_players", r"TenVoicesReversed512Frames", "allocations", 0.0, E,
     "mixing ten sound files into a block allocates nothing"),
    ("bench_sound_players", r"OpenAndStartThreeMinuteStereo", "x_goal_100ms", 1.0, E,
     "a 3-minute 16-bit stereo sound file opened and started within 100 ms"),
    ("bench_sound_players", r"TickOfTenPlayersRateAndVolume", "x_goal_20us", 1.0, R,
     "one tick of ten brain-driven players (rate and volume on, no choice due) within 20 us", ("us_per_tick",)),
    ("bench_sound_players", r"TickOfTenPlayersRateAndVolume", "allocations", 0.0, E,
     "a tick of ten brain-driven players allocates nothing"),
    ("bench_plugin_tremolo", r"BM_TremoloBlockBesideAGainLoop", "x_gain_loop", 4.0, E,
     "the tremolo plug-in's kernel over a 512-frame block within 4x a plain gain loop over it",
     ("ns_per_sample",)),
    ("bench_clipboard_dump", r"DumpScreenfulOf20MB", "x_goal_1ms", 1.0, E,
     "one 60-line screenful of a 20 MB pasteboard item's dump within 1 ms"),
    ("bench_flight_scene", r"BM_Frame640x480", "x_goal_33ms", 1.0, R,
     "flight scene frame (flight step, 256x256 terrain, twenty planes, clouds) at 640x480 on the software renderer within 33 ms",
     ("median_ms",)),
    ("bench_flight_scene", r"BM_TerrainFromAnOversizedResource", "extra_MB", 16.0, E,
     "the terrain read over a 600 MiB resource file within 16 MB (the file is refused, not read)"),
    ("bench_sound_file", r"BM_SilentFlacAsFloats/1", "extra_MB", 8.0, E,
     "a 250 kB FLAC of silence that would decode to 512 MB, its length in its header, refused within 8 MB",
     ("file_kB",)),
    ("bench_sound_file", r"BM_SilentFlacAsFloats/0", "x_cap", 1.1, E,
     "the same FLAC without its length in its header, refused once decoded past its cap, within 1.1x the cap",
     ("extra_MB", "cap_MB")),
]
ENFORCE_ALL = os.environ.get("XELO_BENCH_ENFORCE_ALL") == "1"


# The benchmark library's own rates divide by the processor time of the benchmark's thread,
# which leaves out the moments it waited or was preempted: rates and shares of a period are
# divided by wall time (bench/side_by_side.h, WallClock) instead.
CPU_RATES = re.compile(r"\b(kIsRate|kIsIterationInvariantRate|SetItemsProcessed|SetBytesProcessed)\b")
GOAL_COUNTER = re.compile(r'"(x_goal_[A-Za-z0-9_]+)"')
LOCAL_INCLUDE = re.compile(r'#include "bench/([^"]+)"')


def check_sources(source_dir):
    """Lines naming each goal counter without a row, and each rate by processor time."""
    problems = []

    def text_of(name, seen):
        if name in seen:
            return ""
        seen.add(name)
        path = os.path.join(source_dir, name)
        try:
            with open(path) as f:
                text = f.read()
        except OSError:
            return ""
        return text + "".join(text_of(h, seen) for h in LOCAL_INCLUDE.findall(text))

    rows = {(g[0], g[2]) for g in GOALS}
    for name in sorted(os.listdir(source_dir)):
        if not name.endswith((".cpp", ".h")):
            continue
        with open(os.path.join(source_dir, name)) as f:
            for number, line in enumerate(f, 1):
                if CPU_RATES.search(line.split("//", 1)[0]):
                    problems.append(f"{name}:{number}: a rate by processor time: {line.strip()}")
        if not name.endswith(".cpp"):
            continue
        program = "bench_" + name[:-4]
        for counter in sorted(set(GOAL_COUNTER.findall(text_of(name, set())))):
            if (program, counter) not in rows:
                problems.append(f"{name}: {program} prints {counter}, which has no goal row here")
    return problems


def enforced(kind):
    return kind == E or ENFORCE_ALL


def programs():
    return sorted({g[0] for g in GOALS})


def run(bench_dir, program):
    """The rows of one run of the program's goal rows: {row name: {counter: value}}."""
    rows = "|".join(sorted({g[1] for g in GOALS if g[0] == program}))
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        try:
            status = subprocess.run([os.path.join(bench_dir, program), f"--benchmark_filter=^({rows})(/|$)",
                                     "--benchmark_min_time=0.05", f"--benchmark_out={out.name}",
                                     "--benchmark_out_format=json"], check=False).returncode
        except OSError as e:
            status = str(e)
        if status != 0:
            # Its rows count as not run: a failure only where a goal is enforced.
            print(f"{program} ended with status {status}", flush=True)
        try:
            with open(out.name) as f:
                report = json.load(f)
        except (OSError, ValueError):
            report = {}
    measured = {}
    for b in report.get("benchmarks", []):
        if b.get("error_occurred"):
            measured[b["name"]] = {"error": b.get("error_message", "failed")}
        else:
            measured[b["name"]] = {k: v for k, v in b.items() if isinstance(v, (int, float))}
            if b.get("label"):
                # What ran, where a row says (the FFT rows name their kernel).
                measured[b["name"]]["label"] = b["label"]
    return measured


def verdicts(program, measured):
    """Prints every goal row of the program as met or missed; returns (enforced, line) per miss."""
    found = []
    for goal in GOALS:
        prog, row, counter, limit, kind, what = goal[:6]
        beside = goal[6] if len(goal) > 6 else ()
        if prog != program:
            continue
        strict = enforced(kind)
        names = [n for n in measured if re.fullmatch(row + r"(/.*)?", n)]
        if not names:
            found.append((strict, f"{program}: no row {row} ran ({what})"))
        for name in names:
            figures = measured[name]
            if "error" in figures:
                found.append((strict, f"{program} {name}: {figures['error']} ({what})"))
            elif counter not in figures:
                found.append((strict, f"{program} {name}: no counter {counter} ({what})"))
            else:
                ok = figures[counter] <= limit
                extra = "".join(f", {c} = {figures[c]:.3g}" for c in beside if c in figures)
                label = f" [{figures['label']}]" if "label" in figures else ""
                print(f"  {'met   ' if ok else 'MISSED'} {name}{label} {counter} = {figures[counter]:.3g}{extra}"
                      f" (goal <= {limit:g}{'' if strict else ', ' + kind}): {what}")
                if not ok:
                    found.append((strict, f"{program} {name}: {counter} = {figures[counter]:.3g}"
                                          f" > {limit:g} ({what}; {kind})"))
    return found


def main():
    if sys.argv[1:] == ["--programs"]:
        print(" ".join(programs()))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--sources":
        problems = check_sources(sys.argv[2])
        for line in problems:
            print(line, file=sys.stderr)
        return 1 if problems else 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench_dir = sys.argv[1]
    missed = []
    for program in programs():
        first = run(bench_dir, program)
        found = verdicts(program, first)
        if not any(strict for strict, _ in found):
            missed += found
            continue
        print(f"{program}: an enforced goal was missed; measuring once more", flush=True)
        second = run(bench_dir, program)
        # Per row and counter, the better (lower) of the two figures counts.
        for name, figures in second.items():
            for counter, value in figures.items():
                if counter in ("error", "label"):
                    continue
                old = first.get(name, {})
                if "error" in old or counter not in old or value < old[counter]:
                    first.setdefault(name, {})[counter] = value
                    first[name].pop("error", None)
        print(f"{program}: the better of the two runs", flush=True)
        missed += verdicts(program, first)
    not_enforced = [line for strict, line in missed if not strict]
    failed = [line for strict, line in missed if strict]
    if not_enforced:
        print("\nGoals missed that are open or only reported (not enforced):")
        for line in not_enforced:
            print("  " + line)
    if failed:
        print("\nBenchmark goals missed:", file=sys.stderr)
        for line in failed:
            print("  " + line, file=sys.stderr)
        return 1
    count = sum(1 for g in GOALS if enforced(g[4]))
    print(f"\nEvery enforced benchmark goal met ({count} of {len(GOALS)} goals enforced).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
