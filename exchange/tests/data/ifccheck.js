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
                 'IFCMATERIALLAYERSET', 'IFCMATERIALLAYER', 'IFCRELASSOCIATESMATERIAL', 'IFCELEMENTQUANTITY',
                 'IFCSTAIRFLIGHT', 'IFCWINDOWTYPE', 'IFCDOORTYPE', 'IFCRELDEFINESBYTYPE', 'IFCPROPERTYSET',
                 'IFCMEMBER', 'IFCBUILDINGELEMENTPROXY', 'IFCRELAGGREGATES', 'IFCRAILING'];
  const ids = {};
  for (const t of types) {
    const v = api.GetLineIDsWithType(model, WebIFC[t]);
    ids[t] = [];
    for (let i = 0; i < v.size(); ++i) ids[t].push(v.get(i));
    out.counts[t] = ids[t].length;
  }
  // The extents of every element's triangles in the reader's own axes
  // (metres, Y up), the spaces and voids left out.
  const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
  for (const t of ['IFCWALL', 'IFCSLAB', 'IFCSPACE', 'IFCOPENINGELEMENT', 'IFCSTAIRFLIGHT', 'IFCWINDOW', 'IFCDOOR',
                   'IFCMEMBER', 'IFCBUILDINGELEMENTPROXY', 'IFCRAILING']) {
    for (const id of ids[t] || []) {
      let triangles = 0;
      try {
        const mesh = api.GetFlatMesh(model, id);
        for (let i = 0; i < mesh.geometries.size(); ++i) {
          const placed = mesh.geometries.get(i);
          const g = api.GetGeometry(model, placed.geometryExpressID);
          triangles += g.GetIndexDataSize() / 3;
          if (t !== 'IFCSPACE' && t !== 'IFCOPENINGELEMENT') {
            const v = api.GetVertexArray(g.GetVertexData(), g.GetVertexDataSize());
            const m = placed.flatTransformation;
            for (let k = 0; k + 5 < v.length; k += 6) {
              const p = [0, 1, 2].map((r) => m[r] * v[k] + m[4 + r] * v[k + 1] + m[8 + r] * v[k + 2] + m[12 + r]);
              for (let r = 0; r < 3; ++r) lo[r] = Math.min(lo[r], p[r]), hi[r] = Math.max(hi[r], p[r]);
            }
          }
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
  out.extents = { min: lo, max: hi };
  // The slabs by their kind (the stairs' landings among them), and what
  // each stair aggregates.
  out.slabKinds = {};
  for (const id of ids.IFCSLAB) {
    const k = api.GetLine(model, id).PredefinedType;
    const kind = k && k.value ? k.value : '';
    out.slabKinds[kind] = (out.slabKinds[kind] || 0) + 1;
  }
  const typeOf = {};
  for (const t of types) for (const id of ids[t]) typeOf[id] = t;
  out.stairParts = [];
  for (const id of ids.IFCRELAGGREGATES) {
    const r = api.GetLine(model, id);
    if (typeOf[r.RelatingObject.value] !== 'IFCSTAIR') continue;
    out.stairParts.push(r.RelatedObjects.map((o) => typeOf[o.value] || '?').sort().join('+'));
  }
  // The opening voids: each opening's wall, by the voiding relations.
  out.voids = [];
  for (const id of ids.IFCRELVOIDSELEMENT || []) {
    const r = api.GetLine(model, id);
    out.voids.push({ wall: r.RelatingBuildingElement.value, opening: r.RelatedOpeningElement.value });
  }
  api.CloseModel(model);
  console.log = origLog;
  process.stdout.write(JSON.stringify(out) + '\n');
})().catch((e) => {
  process.stdout.write(JSON.stringify({ fatal: String(e) }) + '\n');
  process.exit(1);
});
