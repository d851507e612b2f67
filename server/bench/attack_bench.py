#!/usr/bin/env python3
"""Attacks on a local elemora-server as an outsider would make them, each while a player plays;
prints how many of the player's requests were answered and their p50/p99.

usage: attack_bench.py SERVER_BINARY [--seconds N] [--attack slow|bodies|enumeration|sigterm|all]
                       [--sockets N] [--addresses N]

  slow         N slow sockets (default 2,000) from A loopback addresses (default 40) that send a
               header one byte every few seconds and never finish it
  bodies       64 sockets from one address, each announcing a 1 MiB body and sending nothing;
               the player posts forms from another address
  enumeration  the time of a reset-mail request for a known and an unknown address (medians)
  sigterm      24 clients sending requests on kept-alive connections when SIGTERM comes

Everything stays on 127.0.0.0/8; every loop is bounded in count and time. Not part of ctest: run it
by hand (scripts/setup installs nothing more than python3 for it). Needs `ulimit -n` above the
socket count.
"""
import argparse
import json
import os
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


def start_server(binary, folder, extra):
    port_file = os.path.join(folder, "port")
    log = open(os.path.join(folder, "server.log"), "w")
        # the player's own limits are lifted (an older build without some of them is measured too)
    usage = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    lifted = []
    for option in ("--guests-per-hour", "--account-attempts-per-hour", "--hashes-per-minute",
                   "--reset-mails-per-minute"):
        if option in usage:
            lifted += [option, "0"]
    process = subprocess.Popen(
        [binary, "--bind", "127.0.0.1", "--port", "0", "--port-file", port_file,
         "--db", "sqlite:" + os.path.join(folder, "server.db"), "--outbox", os.path.join(folder, "outbox")]
        + lifted + extra,
        stdout=log, stderr=subprocess.STDOUT)
    for _ in range(200):
        if os.path.exists(port_file) and open(port_file).read().strip():
            return process, int(open(port_file).read())
        time.sleep(0.05)
    sys.exit("the server did not start")


def request(port, method, path, fields=None, token=None, source="127.0.0.1", timeout=10.0):
    """One request on a new connection; (status, body) or (0, error) when unanswered."""
    body = urllib.parse.urlencode(fields or {}).encode()
    head = "%s /api/v2/%s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" % (method, path)
    if token:
        head += "Authorization: Token %s\r\n" % token
    if method == "POST":
        head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n" % len(body)
    data = head.encode() + b"\r\n" + (body if method == "POST" else b"")
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0)) as s:
            s.sendall(data)
            answer = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        status = int(answer[9:12])
        return status, answer.split(b"\r\n\r\n", 1)[1]
    except (OSError, ValueError, IndexError) as error:
        return 0, str(error)


def guest(port):
    name = "guest_" + os.urandom(5).hex()
    status, body = request(port, "POST", "users", {"user[name]": name, "method": "CREATE_GUEST",
                                                   "validation_hash": str(sum(map(ord, name)))})
    if status != 200:
        sys.exit("no guest: %d %r" % (status, body))
    return json.loads(body)["token"]


def player_requests(port, token, seconds, timeout):
    """A player's GETs, one after another, for `seconds`: answered count and times."""
    times, sent = [], 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        began = time.monotonic()
        status, _ = request(port, "GET", "block_game_high_scores", token=token, timeout=timeout)
        sent += 1
        if status == 200:
            times.append(time.monotonic() - began)
        time.sleep(0.05)
    return sent, times


def report(label, sent, times):
    if not times:
        print("%-44s answered 0 of %d" % (label, sent))
        return
    times.sort()
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))]
    print("%-44s answered %d of %d, p50 %.1f ms, p99 %.1f ms" %
          (label, len(times), sent, statistics.median(times) * 1000, p99 * 1000))


def slow_attack(port, sockets, addresses, seconds, stop):
    """Sockets that send a header a byte at a time and never finish; reopened when cut."""
    held = []
    opened = 0
    for i in range(sockets):
        source = "127.0.%d.%d" % (10 + i % addresses // 250, 2 + i % addresses % 250)
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2, source_address=(source, 0))
            s.setblocking(False)
            s.send(b"GET /api/v2/block_game_profiles HTTP/1.1\r\nHost: x\r\nX-Slow: ")
            held.append((s, source))
            opened += 1
        except OSError:
            pass
    end = time.monotonic() + seconds
    while time.monotonic() < end and not stop.is_set():
        for index, (s, source) in enumerate(held):
            try:
                s.send(b"a")
            except OSError:
                s.close()
                try:  # cut by the server: come back, as an attacker would
                    again = socket.create_connection(("127.0.0.1", port), timeout=1, source_address=(source, 0))
                    again.setblocking(False)
                    again.send(b"GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ")
                    held[index] = (again, source)
                except OSError:
                    pass
        stop.wait(2)
    for s, _ in held:
        s.close()
    return opened


def body_attack(port, seconds, stop):
    held = []
    for _ in range(64):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2, source_address=("127.0.0.50", 0))
            s.send(b"POST /api/v2/block_game_records HTTP/1.1\r\nHost: x\r\n"
                   b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1048576\r\n\r\n")
            held.append(s)
        except OSError:
            pass
    # reopened as they are cut, for the whole run
    end = time.monotonic() + seconds
    while time.monotonic() < end and not stop.is_set():
        stop.wait(1)
        for index, s in enumerate(held):
            try:
                s.send(b"")
                if s.recv(1, socket.MSG_DONTWAIT | socket.MSG_PEEK) == b"":
                    raise OSError("closed")
            except BlockingIOError:
                continue
            except OSError:
                s.close()
                try:
                    again = socket.create_connection(("127.0.0.1", port), timeout=1,
                                                     source_address=("127.0.0.50", 0))
                    again.send(b"POST /api/v2/block_game_records HTTP/1.1\r\nHost: x\r\n"
                               b"Content-Type: application/x-www-form-urlencoded\r\n"
                               b"Content-Length: 1048576\r\n\r\n")
                    held[index] = again
                except OSError:
                    pass
    for s in held:
        s.close()


def posts_under_body_attack(port, token, seconds):
    sent, times = 0, []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        began = time.monotonic()
        status, _ = request(port, "POST", "block_game_profiles",
                            {"block_game_profile[preferences]": "{}"}, token=token, source="127.0.0.9", timeout=5)
        sent += 1
        if status not in (0, 503):
            times.append(time.monotonic() - began)
        time.sleep(0.2)
    return sent, times


def reset_time(port, email):
    body = urllib.parse.urlencode({"password_reset[email]": email}).encode()
    data = (b"POST /api/v2/password_resets HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n" % len(body)) + body
    with socket.create_connection(("127.0.0.1", port)) as s:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        began = time.perf_counter()
        s.sendall(data)
        while s.recv(65536):
            pass
        return time.perf_counter() - began


def enumeration(port, rounds):
    """Each known address is asked for once (as a prober meets it), beside an unknown one."""
    known, unknown = [], []
    for i in range(rounds):
        name = "known%d%s" % (i, os.urandom(3).hex())
        status, _ = request(port, "POST", "users", {
            "user[name]": name, "user[email]": name + "@example.org", "user[password]": "long enough 1",
            "user[password_confirmation]": "long enough 1", "method": "CREATE_ACCOUNT"})
        if status != 200:
            sys.exit("no account for the enumeration test (%d)" % status)
        # taken in turns first, so that neither gains from following the account's creation
        probes = [(known, name + "@example.org"), (unknown, "nobody%d%s@example.org" % (i, os.urandom(3).hex()))]
        for into, email in (probes if i % 2 == 0 else probes[::-1]):
            into.append(reset_time(port, email))
    print("reset request, known address:   median %.3f ms (%d)" % (statistics.median(known) * 1000, rounds))
    print("reset request, unknown address: median %.3f ms" % (statistics.median(unknown) * 1000))


def sigterm(binary, folder, extra, clients=24):
    """Clients sending requests one after another on kept-alive connections when SIGTERM comes:
    how many had a request sent and no answer (reset or closed), and how long the stop took."""
    process, port = start_server(binary, os.path.join(folder, "stop"), extra)
    lost = [0] * clients
    go = threading.Event()

    def client(index):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=10)
        except OSError:
            return
        go.wait()
        request = b"GET /api/v2/block_game_high_scores HTTP/1.1\r\nHost: x\r\n\r\n"
        while True:
            try:
                s.sendall(request)
                answer = s.recv(65536)
            except OSError:
                answer = b""
            if not answer:
                lost[index] = 1
                return
            if b"Connection: close" in answer:
                return  # told: this was the last answer
            while b"\r\n\r\n" not in answer:
                answer += s.recv(65536)

    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for thread in threads:
        thread.start()
    go.set()
    time.sleep(1)
    signalled = time.monotonic()
    process.terminate()
    process.wait(60)
    took = time.monotonic() - signalled
    for thread in threads:
        thread.join(15)
    print("SIGTERM with %d busy clients: %d had a request unanswered; stopped %.2f s after the signal" %
          (clients, sum(lost), took))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--attack", default="all")
    parser.add_argument("--sockets", type=int, default=2000)
    parser.add_argument("--addresses", type=int, default=40)
    parser.add_argument("--server-arg", action="append", default=[])
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    folder = tempfile.mkdtemp(prefix="elemora-attack.")
    if args.attack in ("sigterm", "all"):
        os.makedirs(os.path.join(folder, "stop"))
        sigterm(args.server, folder, args.server_arg)
        if args.attack == "sigterm":
            shutil.rmtree(folder, ignore_errors=True)
            return
    process, port = start_server(args.server, folder, args.server_arg)
    try:
        token = guest(port)
        sent, times = player_requests(port, token, 5, 10)
        report("player, no attack", sent, times)
        if args.attack in ("slow", "all"):
            stop = threading.Event()
            attacker = threading.Thread(target=slow_attack,
                                        args=(port, args.sockets, args.addresses, args.seconds + 5, stop))
            attacker.start()
            time.sleep(3)
            sent, times = player_requests(port, token, args.seconds, 10)
            stop.set()
            attacker.join()
            report("player, %d slow sockets from %d addresses" % (args.sockets, args.addresses), sent, times)
        if args.attack in ("bodies", "all"):
            stop = threading.Event()
            attacker = threading.Thread(target=body_attack, args=(port, args.seconds + 5, stop))
            attacker.start()
            time.sleep(2)
            sent, times = posts_under_body_attack(port, token, args.seconds)
            stop.set()
            attacker.join()
            report("player POSTs, 64 x 1 MiB announced bodies", sent, times)
        if args.attack in ("enumeration", "all"):
            enumeration(port, 150)
    finally:
        process.terminate()
        process.wait(30)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
