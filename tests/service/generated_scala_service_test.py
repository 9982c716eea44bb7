#!/usr/bin/env python3
"""A generated Scala service, compiled against the real libraries, its route test run on a real
database.

For the bundled example and the Scala family's fixture: vantor writes every file of the family
(the domain model; the entity, service and shard-repository behaviours; the read model with
Slick; the HTTP routes with their integration test; the project around them), Maven compiles the
main and test sources (scalac 2.13 against Akka, akka-http, Slick and ScalaTest at the versions
the generated pom.xml pins, read offline from BUILD/m2, which scripts/scala-deps.sh fills), and
runs the generated route integration test against a private PostgreSQL instance
(scripts/test-databases.sh), stopped at the end, whatever happens. A compile error fails the
case with the compiler's messages (file and line).

Usage: generated_scala_service_test.py VANTOR SOURCE_DIR BUILD_DIR
Prints 'N passed, N failed' last; exits 1 on any failure.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

VANTOR, SOURCE, BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
CASES = [
    # (description root, folder name, service and schema)
    (os.path.join(SOURCE, "examples", "drumes"), "shop", "order"),
    (os.path.join(SOURCE, "tests", "fixtures", "scala_service"), "shop", "user"),
]
REPO = os.path.join(BUILD, "m2")
LOCK = os.path.join(os.environ.get("TMPDIR", "/tmp"), "vantor-build.lock")


class Failure(Exception):
    pass


def run(cmd, cwd=None, env=None, timeout=1200):
    """Runs `cmd` and returns its output; a failure names the command and shows the output."""
    p = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=timeout)
    out = p.stdout.decode("utf-8", "replace")
    if p.returncode != 0:
        raise Failure("command failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), out[-8000:]))
    return out


def generate(drumes, name, model, code):
    """Every sub-command of the family, every actor type: the shard-repository variant in a
    parent module of its own, as its per-request behaviours share file names with the service
    variant's."""
    runs = [
        ["akka-domain", "--mn", model],
        ["akka-actor", "--at", "entityBehavior", "--an", model, "--pn", "account"],
        ["akka-actor", "--at", "serviceBehavior", "--an", model, "--pn", "account"],
        ["akka-actor", "--at", "shardRepositoryBehavior", "--an", model, "--pn", "repository"],
        ["akka-read", "--mn", model, "--pf", "slick"],
        ["akka-http", "--rn", model, "--sfn", "account", "--mn", model],
        ["akka-project", "--pn", "account"],
    ]
    for args in runs:
        out = run([VANTOR, "gen"] + args + ["-e", drumes + "/", "-c", code + "/", "-n", name])
        if ".scala" not in out and ".xml" not in out:
            raise Failure("%s wrote nothing:\n%s" % (" ".join(args), out))
    return os.path.join(code, name)


def maven(project, goal, env=None):
    """Maven offline on the repository of the build tree, taking turns with the builds."""
    return run(["flock", LOCK, "mvn", "-o", "-B", "-Dmaven.repo.local=" + REPO, goal],
               cwd=project, env=env)


def compile_sources(project):
    try:
        maven(project, "test-compile")
    except Failure as e:
        errors = [l for l in str(e).splitlines() if re.match(r"\[(ERROR|WARNING)\] /", l)]
        raise Failure("the generated sources do not compile:\n" + "\n".join(errors or [str(e)]))


def route_test(project, dbs):
    env = dict(os.environ, POSTGRES_HOST="127.0.0.1", POSTGRES_PORT=dbs["VANTOR_TEST_PG_PORT"],
               POSTGRES_USER="vantor", POSTGRES_PASSWORD="vantor", POSTGRES_DB="vantor")
    out = maven(project, "test", env)
    counts = re.search(r"Tests: succeeded (\d+), failed (\d+)", out)
    if not counts or int(counts.group(1)) == 0 or int(counts.group(2)) != 0:
        raise Failure("the route integration test did not pass:\n" + out[-6000:])
    return int(counts.group(1))


def main():
    passed = failed = 0
    work = tempfile.mkdtemp(prefix="vantor-scala-")
    # The database server runs as its own user, who must reach its data folder.
    os.chmod(work, 0o755)
    dbdir = os.path.join(work, "db")
    code_root = os.path.join(work, "code")
    try:
        run([os.path.join(SOURCE, "scripts", "test-databases.sh"), "start", dbdir])
        with open(os.path.join(dbdir, "env")) as f:
            dbs = dict(line.strip().split("=", 1) for line in f if "=" in line)
        for drumes, name, model in CASES:
            label = os.path.relpath(os.path.join(drumes, name), SOURCE)
            code = os.path.join(code_root, model)
            try:
                project = generate(drumes, name, model, code)
                passed += 1
                print("ok   %s: every akka-* sub-command" % label)
                compile_sources(project)
                passed += 1
                print("ok   %s: main and test sources compile" % label)
                tests = route_test(project, dbs)
                passed += 1
                print("ok   %s: route integration test, %d tests passed" % (label, tests))
            except (Failure, subprocess.TimeoutExpired) as e:
                failed += 1
                print("FAIL %s: %s" % (label, e))
    finally:
        subprocess.run([os.path.join(SOURCE, "scripts", "test-databases.sh"), "stop", dbdir])
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
