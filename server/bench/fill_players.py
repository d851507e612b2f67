#!/usr/bin/env python3
"""Adds COUNT ranked players straight into a stopped server's SQLite file (bests spread like a real
board), with the rank tree the server keeps for them.
    fill_players.py SQLITE_FILE COUNT
    fill_players.py --csv FOLDER COUNT FIRST_ID   the same players as users.csv, profiles.csv and
                                                  rank_tree.csv, for PostgreSQL's COPY"""
import collections
import csv
import os
import random
import sqlite3
import sys

to_csv = sys.argv[1] == "--csv"
if to_csv:
    folder, count, first = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
else:
    path, count = sys.argv[1], int(sys.argv[2])
    db = sqlite3.connect(path)
    first = (db.execute("SELECT COALESCE(MAX(id), 0) FROM users").fetchone()[0]) + 1
random.seed(7)
tree = collections.Counter()
users, profiles = [], []
for i in range(count):
    uid = first + i
    score = int(random.lognormvariate(9, 1.6)) % 1000000000
    speed = max(1, min(9999, int(random.lognormvariate(2.3, 0.6))))
    name = "filler%07d" % i
    users.append((uid, name, name, 0, 0))
    profiles.append((uid, score, speed))
    for board, value, levels in ((0, score, 30), (1, speed, 14)):
        if value > 0:
            for level in range(levels):
                tree[(board, level, value >> level)] += 1
if to_csv:
    def write(name, rows):
        with open(os.path.join(folder, name), "w", newline="") as f:
            csv.writer(f, quoting=csv.QUOTE_NONNUMERIC).writerows(rows)
    write("users.csv", users)
    write("profiles.csv", [(uid, "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "{}", "{}", score, speed, "", "", 1, "{}")
                           for uid, score, speed in profiles])
    write("rank_tree.csv", [(b, l, n, c) for (b, l, n), c in tree.items()])
    print("wrote %d players, %d rank tree nodes" % (count, len(tree)))
    sys.exit(0)
db.executemany("INSERT INTO users (id, name, name_key, guest, created_at) VALUES (?, ?, ?, ?, ?)", users)
db.executemany(
    "INSERT INTO profiles (user_id, controls, preferences, coins, gems, earth, water, fire, air, void_amount,"
    " earth_t, water_t, fire_t, air_t, void_t, powerups, block_log, high_score, high_speed, best_scores,"
    " best_speeds, games_played, garden) VALUES (?, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '{}', '{}',"
    " ?, ?, '', '', 1, '{}')", profiles)
db.executemany(
    "INSERT INTO rank_tree (board, level, node, players) VALUES (?, ?, ?, ?)"
    " ON CONFLICT (board, level, node) DO UPDATE SET players = players + excluded.players",
    [(b, l, n, c) for (b, l, n), c in tree.items()])
db.commit()
print("added %d players, %d rank tree nodes" % (count, len(tree)))
