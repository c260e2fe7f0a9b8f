#!/usr/bin/env python3
"""Balance table: how often each base fighter beats each other one, computer against computer.

For every pair of base fighters (the first form of each puppet in the art catalog), N seeded
headless matches of the real program (`auraduel --battle --headless`), both sides played by the
computer's AI at the same level (default 2), on the stages of ConfigBattleMap in turn and with
the sides swapped every other match, so neither the stage nor the side decides the table. Both
fighters start in their first form and may power up and transform as the AI chooses. Prints
the win-rate matrix (row fighter's wins against the column fighter, in per cent) and the pairs
outside the goal band.

    tools/balance_table.py --build build/release            # 20 matches a pair, 4 at a time
    tools/balance_table.py --build build/release --matches 40 --jobs 8 --markdown out.md
    tools/balance_table.py ... --check                      # exit 1 when a pair is outside

How both sides get the AI: the program plays its player side from the template
Characters/PLAYER; this tool runs the program on a scratch copy of the assets whose player
template carries NpcControl and BOTControl instead of PlayerControl (the layers, masks and
facing stay the player's). The copy is deleted afterwards. A match is won by the side left with
HP; one that reaches the frame cap counts half to each.

See docs/balance.md for the latest table and how to read it.
"""
import argparse
import itertools
import json
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
RESULT = re.compile(r"^winner=\S+ frames=(\d+) player_hp=(\d+)/(\d+) computer_hp=(\d+)/(\d+)$",
                    re.M)


def load(rel):
    return json.loads((ASSETS / rel).read_text())


def base_fighters():
    """(id, name) of the first form of every puppet in the catalog, in catalog order."""
    records = {r["config_asset"]: r for r in load("DataTable/ConfigWarrior.json")["records"]}
    out = []
    for path in load("Art/Catalog.json")["puppets"]:
        forms = list(load(path + ".json")["forms"])
        rec = records.get(forms[0]) if forms else None
        if rec:
            out.append((rec["id"], rec["name"]))
    return out


def scratch_assets(tmp):
    """A copy of the assets whose player side is played by the computer's AI."""
    dst = Path(tmp) / "assets"
    shutil.copytree(ASSETS, dst)
    player = json.loads((ASSETS / "Characters/PLAYER.json").read_text())
    comps = player["components"]
    kinds = [c["type"] for c in comps]
    if "PlayerControl" not in kinds:
        raise SystemExit("Characters/PLAYER has no PlayerControl to replace")
    for c in comps:
        if c["type"] == "PlayerControl":
            c["type"] = "NpcControl"
    comps.insert(kinds.index("PlayerControl") + 1, {"type": "BOTControl"})
    (dst / "Characters/PLAYER.json").write_text(json.dumps(player, indent=1))
    return dst


def play(binary, assets, player, enemy, stage, seed, ai, frames):
    cmd = [str(binary), "--assets", str(assets), "--battle", "--headless", "--player",
           str(player), "--enemy", str(enemy), "--map", str(stage), "--seed", str(seed), "--ai",
           str(ai), "--frames", str(frames)]
    run = subprocess.run(cmd, capture_output=True, text=True)
    m = RESULT.search(run.stdout)
    if run.returncode != 0 or not m:
        raise RuntimeError(f"{' '.join(cmd)}: exit {run.returncode}\n{run.stdout}{run.stderr}")
    php, chp = int(m.group(2)), int(m.group(4))
    if php > 0 and chp == 0:
        return 1.0
    if chp > 0 and php == 0:
        return 0.0
    return 0.5


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build/release", help="build folder with src/app/auraduel")
    ap.add_argument("--matches", type=int, default=20, help="matches per pair (default 20)")
    ap.add_argument("--ai", type=int, default=2, help="AI level of both sides (default 2)")
    ap.add_argument("--seed", type=int, default=1000, help="first seed (default 1000)")
    ap.add_argument("--jobs", type=int, default=4, help="matches run at once (default 4)")
    ap.add_argument("--frames", type=int, default=45 * 60 * 4,
                    help="frame cap of a match (default 4 minutes)")
    ap.add_argument("--low", type=float, default=30.0, help="goal band, per cent (default 30)")
    ap.add_argument("--high", type=float, default=70.0, help="goal band, per cent (default 70)")
    ap.add_argument("--only", action="append", default=[],
                    help="only the pairs with this fighter (a name; repeatable)")
    ap.add_argument("--markdown", help="also write the table as Markdown to this file")
    ap.add_argument("--check", action="store_true", help="exit 1 when a pair is outside the band")
    args = ap.parse_args()

    binary = (ROOT / args.build / "src/app/auraduel").resolve()
    if not binary.exists():
        print(f"balance_table: no program at {binary} (build it first)", file=sys.stderr)
        return 2
    fighters = base_fighters()
    stages = [r["id"] for r in load("DataTable/ConfigBattleMap.json")["records"]]
    pairs = list(itertools.combinations(range(len(fighters)), 2))
    if args.only:
        keep = {i for i, (_, n) in enumerate(fighters) if n in args.only}
        if len(keep) != len(set(args.only)):
            print(f"balance_table: --only names no base fighter: {args.only}", file=sys.stderr)
            return 2
        pairs = [(a, b) for a, b in pairs if a in keep or b in keep]

    with tempfile.TemporaryDirectory(prefix="auraduel_balance_") as tmp:
        assets = scratch_assets(tmp)
        jobs = []
        for n, (a, b) in enumerate(pairs):
            for k in range(args.matches):
                swap = k % 2 == 1
                p, e = (b, a) if swap else (a, b)
                stage = stages[(n + k) % len(stages)]
                seed = args.seed + n * args.matches + k
                jobs.append((a, b, swap, (fighters[p][0], fighters[e][0], stage, seed)))
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(play, binary, assets, *j[3], args.ai, args.frames)
                       for j in jobs]
            try:
                outcomes = [f.result() for f in futures]
            except RuntimeError as e:
                print(f"balance_table: a match failed: {e}", file=sys.stderr)
                return 1

    wins = {}
    for (a, b, swap, _), player_share in zip(jobs, outcomes):
        a_share = 1.0 - player_share if swap else player_share
        wins.setdefault((a, b), []).append(a_share)
    rate = {}
    for (a, b), shares in wins.items():
        rate[(a, b)] = 100.0 * sum(shares) / len(shares)
        rate[(b, a)] = 100.0 - rate[(a, b)]

    names = [n for _, n in fighters]
    width = max(len(n) for n in names)
    head = " " * width + " " + " ".join(f"{n[:6]:>6}" for n in names) + "   total"
    lines = [f"Win rate of the row fighter against the column fighter, per cent: "
             f"{args.matches} matches a pair, AI level {args.ai} on both sides, seeds from "
             f"{args.seed}.", "", head]
    outside = []
    for i, n in enumerate(names):
        cells = []
        for j in range(len(names)):
            cells.append(f"{rate[(i, j)]:6.0f}" if (i, j) in rate else "     -")
        known = [rate[(i, j)] for j in range(len(names)) if (i, j) in rate]
        total = f"{sum(known) / len(known):5.0f}" if known else "    -"
        lines.append(f"{n:<{width}} " + " ".join(cells) + f"   {total}")
    for a, b in pairs:
        r = rate[(a, b)]
        if r < args.low or r > args.high:
            outside.append(f"{names[a]} against {names[b]}: {r:.0f} %")
    lines.append("")
    lines.append(f"Pairs outside {args.low:.0f}-{args.high:.0f} %: " +
                 (", ".join(outside) if outside else "none"))
    text = "\n".join(lines)
    print(text)
    if args.markdown:
        md = ["| | " + " | ".join(names) + " | total |",
              "|---|" + "---|" * (len(names) + 1)]
        for i, n in enumerate(names):
            known = [rate[(i, j)] for j in range(len(names)) if (i, j) in rate]
            total = f"{sum(known) / len(known):.0f}" if known else "-"
            md.append(f"| {n} | " + " | ".join(
                f"{rate[(i, j)]:.0f}" if (i, j) in rate else "-" for j in range(len(names))) +
                f" | {total} |")
        md.append("")
        md.append(lines[-1])
        Path(args.markdown).write_text("\n".join(md) + "\n")
    return 1 if args.check and outside else 0


if __name__ == "__main__":
    sys.exit(main())
