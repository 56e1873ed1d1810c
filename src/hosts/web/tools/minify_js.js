// Minifies the page's script in place with terser (Debian's node-terser):
// local names shortened, dead code dropped. Top-level names stay, since the
// page's modules and the module's exports find one another by them.
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const file = process.argv[2];
if (!file) {
  console.error('usage: node minify_js.js FILE.js');
  process.exit(2);
}
minify(fs.readFileSync(file, 'utf8'), { ecma: 2017, compress: { passes: 2 }, mangle: true, format: { comments: false } })
  .then((r) => fs.writeFileSync(file, r.code))
  .catch((e) => {
    console.error(`${file}: ${e.message}`);
    process.exit(1);
  });
