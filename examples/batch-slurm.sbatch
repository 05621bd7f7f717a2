#!/usr/bin/env bash
# One batch as a Slurm array job: task K of the array makes slice K of the pictures.
# Shared storage is assumed: the design, the pictures and the output folder are at the
# same path on every node. Set the array's size and SLICES together:
#
#   sbatch --array=0-7 --export=ALL,SLICES=8,DESIGN=/data/design.wtl,\
#       PICTURES=/data/photos,OUT=/data/marked examples/batch-slurm.sbatch
#
# Together the tasks write exactly the files one run writes, serial names included.
#SBATCH --job-name=lumigraf-batch
#SBATCH --cpus-per-task=4
#SBATCH --mem=4G
#SBATCH --output=lumigraf-batch-%A_%a.log
set -euo pipefail
: "${SLICES:?set SLICES to the array size}" "${DESIGN:?}" "${PICTURES:?}" "${OUT:?}"
mkdir -p "$OUT"
exec lumigraf-cli batch "$DESIGN" --shard "$SLURM_ARRAY_TASK_ID/$SLICES" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" --overwrite all --to "$OUT" "$PICTURES"
