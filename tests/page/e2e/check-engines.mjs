// Every package locked here must run on the Node.js that a fresh Debian 12 machine gets from Debian.
// A machine with a newer Node.js (CI's may have one) installs and runs a package that refuses
// Debian's without a word, so the lock is checked against Debian's version itself.
//
//   node check-engines.mjs   (after npm ci, which brings semver)
import { readFileSync } from "node:fs";
import semver from "semver";

// Debian 12's nodejs package (apt-cache policy nodejs).
const DEBIAN_NODE = "18.20.4";

const lock = JSON.parse(readFileSync(new URL("package-lock.json", import.meta.url), "utf8"));
const refusing = Object.entries(lock.packages)
  .filter(([path, entry]) => path && entry.engines?.node && !semver.satisfies(DEBIAN_NODE, entry.engines.node))
  .map(([path, entry]) => `${path.replace(/^node_modules\//, "")} ${entry.version} needs Node.js ${entry.engines.node}`);
if (refusing.length) {
  console.error(`check-engines: Debian 12's Node.js ${DEBIAN_NODE} is refused by ${refusing.join("; ")}`);
  process.exit(1);
}
console.log(`check-engines: every locked package runs on Debian 12's Node.js ${DEBIAN_NODE}`);
