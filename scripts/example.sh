#!/usr/bin/env bash
# Installs what is missing, builds, and runs the generators on the bundled example description
# folder examples/drumes/shop, writing into out/ inside the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" vantor
vantor=${VANTOR_BUILD_DIR:-$root/build}/vantor
drumes="$root/examples/drumes/"
code="$root/out/"
mkdir -p "$code"
run() { echo "+ vantor gen $*"; "$vantor" gen "$@" -e "$drumes" -c "$code" -n shop; }
# The domain files of every schema of the example with the persistence framework `$2`, into the
# code folder `$1`.
run_domain() {
  local dir=$1 pf=$2
  mkdir -p "$dir"
  local models=("--mn address --mt valueObject" "--mn orderItem --mt valueObject"
                "--mn auditable --mt valueObject" "--mn order --mt entity --pf $pf"
                "--mn pricing --mt domainService --pf $pf")
  for m in "${models[@]}"; do
    echo "+ vantor gen domain $m (into ${dir}shop)"
    # shellcheck disable=SC2086
    "$vantor" gen domain $m -e "$drumes" -c "$dir" -n shop
  done
}
# The description file generators write into a scratch copy of the example, so the bundled
# example stays as it is; what they add (a product with its CURD service and API) reads back.
run_dsl() {
  local drumes_copy="$root/out/drumes/"
  rm -rf "${drumes_copy}shop"
  mkdir -p "$drumes_copy"
  cp -r "$root/examples/drumes/shop" "$drumes_copy"
  dsl() { echo "+ vantor gen $* (into ${drumes_copy}shop)"; "$vantor" gen "$@" -e "$drumes_copy" -n shop; }
  dsl drume-dsl-attribute --an price --afn goods --ad 单价 --atv float64
  dsl drume-dsl-attribute --an productId --ad 商品编号 --atv int64
  dsl drume-dsl-schema --sn product --sd 商品 --ars productId --ars price --ans name --ans sku
  dsl drume-dsl-service --sn product --sd 商品服务 --mn CURD --md 商品
  dsl drume-dsl-api --an product --sn product --curd
  echo "+ vantor gen openapi (of ${drumes_copy}shop, into ${root}/out/drumes-code/shop)"
  mkdir -p "$root/out/drumes-code/"
  "$vantor" gen openapi -e "$drumes_copy" -c "$root/out/drumes-code/" -n shop
}
# The Scala service of the example's order model on Akka typed actors, into out/scala/shop.
run_scala() {
  local code_dir="$root/out/scala/"
  mkdir -p "$code_dir"
  scala() { echo "+ vantor gen $* (into ${code_dir}shop)"; "$vantor" gen "$@" -e "$drumes" -c "$code_dir" -n shop; }
  scala akka-domain --mn order
  scala akka-domain --mn address
  local at
  for at in entityBehavior serviceBehavior shardRepositoryBehavior; do
    scala akka-actor --at "$at" --an order --pn order
  done
  scala akka-http --rn order --sfn order --mn order
  scala akka-read --mn order --pf slick
}
run_all() {
  run go-project --wf beego --pf pg --mf sarama --dw k8s
  # go-pg persistence joins the skeleton above; beego ORM would write the same entity and
  # factory function, so it gets a project of its own.
  run_domain "$code" pg
  # The application layer of every service and the beego port of every HTTP service, each in
  # the module named after its service.
  local svc api
  for svc in "$drumes"shop/services/*/; do
    svc=$(basename "$svc")
    run service --sn "$svc" --pn "$svc"
  done
  for api in "$drumes"shop/api/http/*.yaml; do
    api=$(basename "$api" .yaml)
    run http --sfn "$api" --rn "$api"
  done
  run openapi
  echo "+ vantor gen go-project --wf beego --pf beego --mf sarama --dw k8s (into ${root}/out/beego/shop)"
  mkdir -p "$root/out/beego/"
  "$vantor" gen go-project --wf beego --pf beego --mf sarama --dw k8s -e "$drumes" -c "$root/out/beego/" -n shop
  run_domain "$root/out/beego/" beego
  run_dsl
  run_scala
}
run_all
