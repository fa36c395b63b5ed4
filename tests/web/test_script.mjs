// What every browser test script does: it skips (exit code 77, which ctest counts
// as skipped) where something it needs is missing, and it has a time limit.
const Skipped = 77;

export function skip(reason) {
  console.log('skipped: ' + reason);
  process.exit(Skipped);
}

// Ends the script with exit code 1 once `limitMs` have passed.
export function limitTime(limitMs) {
  setTimeout(() => {
    console.error(`time limit of ${limitMs / 1000} s reached`);
    process.exit(1);
  }, limitMs).unref();
}
