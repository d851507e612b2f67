#!/usr/bin/env python3
"""Makes a guest on a running server whose garden holds a flowering plant, and prints the preset
lines of a script that logs in as that guest: the start menu and the garden then show the plant.
usage: planted_guest.py BASE_URL SERVER_SQLITE_FILE"""
import json
import sqlite3
import sys
import time
import urllib.parse
import urllib.request

base, path = sys.argv[1], sys.argv[2]
name = "guest_benchgardn"
form = urllib.parse.urlencode({"user[name]": name, "method": "CREATE_GUEST", "version": "v0.1",
                               "validation_hash": sum(map(ord, name))}).encode()
with urllib.request.urlopen(base + "/api/v2/users", form) as answer:
    login = json.load(answer)
# The wind holds only up to the air level, which the air ever given makes.
garden = {"state": "FLOWER", "name": "Blossom", "fruit_type": "CHERRY", "flower_id": 1, "age_seconds": 200000,
          "sprout_hours": 10, "bloom_hours": 10,
          "data": {"veg_age": 72, "size": 360, "bushiness": 720, "flower_age": 1, "flower_size": 3,
                   "flower_petal_count": 8, "flower_brightness": 9000, "maturity": 0.5, "health": 1},
          "dna": ["#E04060", "#40A060", "#F0C040"], "soil_moisture": 40, "sunshine": 50, "wind_speed": 5,
          "time_speed": 0, "updated_at": int(time.time())}
db = sqlite3.connect(path, timeout=10)
db.execute("UPDATE profiles SET garden = ?, coins = 500, air = 500, water = 30, air_t = 1000000 WHERE user_id = ?",
           (json.dumps(garden), login["id"]))
db.commit()
print('preset name "%s"\npreset token "%s"' % (name, login["token"]))
