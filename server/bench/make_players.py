#!/usr/bin/env python3
"""Creates guest players on a running server and writes them as a Lua table for the wrk scripts."""
import json
import random
import sys
import urllib.parse
import urllib.request

base, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rows = []
for _ in range(count):
    name = "guest_" + "".join(random.choice("abcdefghijklmnopqrstuvwxyz0123456789") for _ in range(10))
    form = urllib.parse.urlencode({"user[name]": name, "method": "CREATE_GUEST", "version": "v0.1",
                                   "validation_hash": sum(map(ord, name))}).encode()
    with urllib.request.urlopen(base + "/api/v2/users", form) as answer:
        login = json.load(answer)
    token = login["token"]
    rows.append('{id=%d, name="%s", token="%s", token_sum=%d}' % (login["id"], name, token, sum(map(ord, token))))
with open(out, "w") as f:
    f.write("return {\n" + ",\n".join(rows) + "\n}\n")
