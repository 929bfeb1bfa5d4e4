// Reads an IFC file with web-ifc (an outside reader) and prints what the
// export test checks, as one JSON object: instance counts by type, the
// triangles of every wall's and slab's body, the storeys, the spaces with
// their quantities, and what the reader reported as errors.
// node ifccheck.js <folder holding node_modules/web-ifc> <file.ifc>
const path = require('path');
const fs = require('fs');
const WebIFC = require(path.join(process.argv[2], 'node_modules', 'web-ifc', 'web-ifc-api-node.js'));

(async () => {
  const errors = [];
  const origError = console.error, origWarn = console.warn, origLog = console.log;
  console.error = (...a) => errors.push(a.join(' '));
  console.warn = (...a) => errors.push(a.join(' '));
  console.log = (...a) => errors.push(a.join(' '));
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const model = api.OpenModel(new Uint8Array(fs.readFileSync(process.argv[3])));
  const out = { schema: api.GetModelSchema(model), counts: {}, meshes: {}, storeys: [], spaces: [], errors };
  const types = ['IFCPROJECT', 'IFCSITE', 'IFCBUILDING', 'IFCBUILDINGSTOREY', 'IFCWALL', 'IFCOPENINGELEMENT', 'IFCROOF', 'IFCSTAIR',
                 'IFCWINDOW', 'IFCDOOR', 'IFCSLAB', 'IFCSPACE', 'IFCRELVOIDSELEMENT', 'IFCRELFILLSELEMENT',
                 'IFCMATERIALLAYERSET', 'IFCMATERIALLAYER', 'IFCRELASSOCIATESMATERIAL', 'IFCELEMENTQUANTITY'];
  const ids = {};
  for (const t of types) {
    const v = api.GetLineIDsWithType(model, WebIFC[t]);
    ids[t] = [];
    for (let i = 0; i < v.size(); ++i) ids[t].push(v.get(i));
    out.counts[t] = ids[t].length;
  }
  for (const t of ['IFCWALL', 'IFCSLAB', 'IFCSPACE', 'IFCOPENINGELEMENT', 'IFCSTAIR']) {
    for (const id of ids[t]) {
      let triangles = 0;
      try {
        const mesh = api.GetFlatMesh(model, id);
        for (let i = 0; i < mesh.geometries.size(); ++i) {
          const g = api.GetGeometry(model, mesh.geometries.get(i).geometryExpressID);
          triangles += g.GetIndexDataSize() / 3;
          g.delete();
        }
      } catch (e) {
        errors.push('mesh ' + id + ': ' + e);
      }
      out.meshes[id] = { type: t, triangles };
    }
  }
  for (const id of ids.IFCBUILDINGSTOREY) {
    const s = api.GetLine(model, id);
    out.storeys.push({ name: s.Name && s.Name.value, elevation: s.Elevation && s.Elevation.value });
  }
  // Spaces with their quantities through the defining relations.
  const rels = api.GetLineIDsWithType(model, WebIFC.IFCRELDEFINESBYPROPERTIES);
  const qtoOf = {};
  for (let i = 0; i < rels.size(); ++i) {
    const r = api.GetLine(model, rels.get(i));
    for (const o of r.RelatedObjects) qtoOf[o.value] = r.RelatingPropertyDefinition.value;
  }
  for (const id of ids.IFCSPACE) {
    const s = api.GetLine(model, id);
    const entry = { name: s.Name && s.Name.value, quantities: {} };
    if (qtoOf[id]) {
      const q = api.GetLine(model, qtoOf[id]);
      entry.qto = q.Name && q.Name.value;
      for (const ref of q.Quantities) {
        const x = api.GetLine(model, ref.value);
        const val = x.AreaValue || x.VolumeValue || x.LengthValue;
        entry.quantities[x.Name.value] = val && val.value;
      }
    }
    out.spaces.push(entry);
  }
  api.CloseModel(model);
  console.log = origLog;
  process.stdout.write(JSON.stringify(out) + '\n');
})().catch((e) => {
  process.stdout.write(JSON.stringify({ fatal: String(e) }) + '\n');
  process.exit(1);
});
