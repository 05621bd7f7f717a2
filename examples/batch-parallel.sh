#!/usr/bin/env bash
# Spreads one batch over several machines with GNU parallel: each machine makes one
# slice of the pictures. The pictures, the design and the output folder must be on
# storage every machine sees at the same path (NFS, a cluster file system).
#
#   examples/batch-parallel.sh DESIGN OUT_DIR PICTURE_FOLDER HOST...
#
# With N hosts the batch is cut into N slices; together they write exactly the files
# one run on one machine writes, serial names included.
set -euo pipefail
if [[ $# -lt 4 ]]; then
    echo "usage: $0 DESIGN OUT_DIR PICTURE_FOLDER HOST..." >&2
    exit 2
fi
design=$(realpath "$1")
out=$(realpath -m "$2")
pictures=$(realpath "$3")
shift 3
hosts=("$@")
slices=${#hosts[@]}
mkdir -p "$out"

logins=()
for host in "${hosts[@]}"; do
    logins+=(--sshlogin "1/$host")
done
# One job per host ("1/" above); --halt stops the others when one slice fails.
parallel --halt now,fail=1 "${logins[@]}" \
    lumigraf-cli batch {2} --shard {1}/"$slices" --overwrite all --to {3} {4} \
    ::: $(seq 0 $((slices - 1))) ::: "$design" ::: "$out" ::: "$pictures"
