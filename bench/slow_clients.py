#!/usr/bin/env python3
"""Latency of `vantor http` for ordinary clients while others hold connections open.

Not part of the tests; run it by hand after a build:

  bench/slow_clients.py [VANTOR_BINARY]   # default: build/vantor (or $VANTOR_BUILD_DIR/vantor)

Starts the server on a free loopback port and asks GET /help/deploy-ways REQUESTS (50) times, one
at a time on a fresh connection, in three rounds: with nothing else going on; with IDLE (200)
connections that send nothing; with those and SLOW (64) connections that send a request one
byte a second. Prints the median and the slowest answer of each round, and how many requests got
no answer within 10 s. Compare the rounds with each other, not figures between machines.
"""
import os
import socket
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("VANTOR_BUILD_DIR", os.path.join(ROOT, "build"))
REQUESTS = int(os.environ.get("REQUESTS", "50"))
IDLE = int(os.environ.get("IDLE", "200"))
SLOW = int(os.environ.get("SLOW", "64"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ask(port):
    """Seconds until the whole answer arrived, or None after 10 s."""
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
            s.sendall(b"GET /help/deploy-ways HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            while s.recv(65536):
                pass
    except OSError:
        return None
    return time.monotonic() - start


def round_of(name, port):
    times = [ask(port) for _ in range(REQUESTS)]
    answered = [t for t in times if t is not None]
    if answered:
        print(f"{name:<22} median {statistics.median(answered) * 1000:8.1f} ms   "
              f"slowest {max(answered) * 1000:8.1f} ms   unanswered {len(times) - len(answered)}")
    else:
        print(f"{name:<22} no answer at all")


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(BUILD, "vantor")
    port = free_port()
    server = subprocess.Popen([binary, "http", "-p", str(port)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    held = []
    stop = threading.Event()
    try:
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)
        round_of("alone", port)
        held += [socket.create_connection(("127.0.0.1", port)) for _ in range(IDLE)]
        round_of(f"{IDLE} idle", port)
        slow = [socket.create_connection(("127.0.0.1", port)) for _ in range(SLOW)]
        held += slow

        def trickle():
            request = b"GET /help/deploy-ways HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 200
            for byte in request:
                for s in slow:
                    try:
                        s.send(bytes([byte]))
                    except OSError:
                        pass
                if stop.wait(1):
                    return

        threading.Thread(target=trickle, daemon=True).start()
        round_of(f"{IDLE} idle + {SLOW} slow", port)
    finally:
        stop.set()
        for s in held:
            s.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
