// Validates a glTF file with the Khronos glTF validator (an outside reader)
// and prints its report's counts and the file's nodes as one JSON object.
// node gltfcheck.js <folder holding node_modules/gltf-validator> <file.glb>
const path = require('path');
const fs = require('fs');
const validator = require(path.join(process.argv[2], 'node_modules', 'gltf-validator'));

(async () => {
  const bytes = new Uint8Array(fs.readFileSync(process.argv[3]));
  const report = await validator.validateBytes(bytes);
  const messages = report.issues.messages.filter((m) => m.severity <= 1).map((m) => m.code + ' ' + m.message + ' ' + m.pointer);
  // The JSON chunk: the nodes' names, layers and pen colours.
  const jsonLength = Buffer.from(bytes.buffer).readUInt32LE(12);
  const gltf = JSON.parse(Buffer.from(bytes.buffer, 20, jsonLength).toString('utf8'));
  const nodes = (gltf.nodes || []).map((n) => ({ name: n.name, layer: n.extras && n.extras.layer,
                                                colour: n.extras && n.extras.colour }));
  process.stdout.write(JSON.stringify({ errors: report.issues.numErrors, warnings: report.issues.numWarnings,
                                        messages, drawCalls: report.info && report.info.drawCallCount,
                                        triangles: report.info && report.info.totalTriangleCount, nodes }) + '\n');
})().catch((e) => {
  process.stdout.write(JSON.stringify({ fatal: String(e) }) + '\n');
  process.exit(1);
});
