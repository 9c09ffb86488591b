// Serves the built page for local play:  node serve.js [FOLDER] [PORT]
"use strict";
const path = require("path");
const { serve } = require("./harness");

const root = path.resolve(process.argv[2] || path.join(__dirname, "../../build-web"));
const port = Number(process.argv[3] || 8080);
serve(root, port).then(({ url }) => {
  console.log(`Serving ${root} at ${url} (Ctrl+C stops)`);
});
