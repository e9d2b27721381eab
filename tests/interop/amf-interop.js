'use strict';
// Bridge between the C++ interoperability tests and an independent AMF codec (amf0-ts, amf3-ts).
// Values travel as tagged JSON; AMF bytes as raw files.
//   node amf-interop.js <mode> <in-file> <out-file> [class names...]
// modes: decode3, encode3, decode0, encode0 (one value); packet-decode, packet-encode (a remoting
// packet: the frame is read and written here, every value through amf3-ts behind the switch marker).
const fs = require('fs');
let AMF3, Stream, AMF0;
try {
  ({ AMF3, Stream } = require('amf3-ts'));
  ({ AMF0 } = require('amf0-ts'));
} catch (e) {
  process.stderr.write('amf-interop: the npm packages are missing; run scripts/setup (' + e.message + ')\n');
  process.exit(3);
}

const [mode, inFile, outFile, ...classNames] = process.argv.slice(2);
const isIndex = (k) => /^(0|[1-9][0-9]*)$/.test(k);

function toTagged(v, seen) {
  if (v === undefined) return { t: 'undefined' };
  if (v === null) return { t: 'null' };
  if (typeof v === 'boolean') return { t: 'bool', v };
  if (typeof v === 'number') return { t: 'number', v: Number.isFinite(v) ? v : String(v) };
  if (typeof v === 'string') return { t: 'string', v };
  if (v instanceof Date) return { t: 'date', v: v.getTime() };
  if (seen.has(v)) return { t: 'ref', id: seen.get(v) };
  const id = seen.size;
  seen.set(v, id);
  if (v instanceof Stream) return { t: 'bytes', id, v: Array.from(v.data, (b) => b & 0xff) };
  if (v instanceof Int32Array) return { t: 'vint', id, fixed: !Object.isExtensible(v), v: Array.from(v) };
  if (v instanceof Uint32Array) return { t: 'vuint', id, fixed: !Object.isExtensible(v), v: Array.from(v) };
  if (v instanceof Float64Array) return { t: 'vdouble', id, fixed: !Object.isExtensible(v), v: Array.from(v) };
  if (v instanceof Set) return { t: 'set', id, v: Array.from(v, (e) => toTagged(e, seen)) };
  if (v instanceof Map) return { t: 'map', id, entries: Array.from(v, ([k, e]) => [toTagged(k, seen), toTagged(e, seen)]) };
  if (Array.isArray(v)) {
    const dense = [];
    for (let i = 0; i < v.length && i in v; i++) dense.push(toTagged(v[i], seen));  // holes end the dense part
    const assoc = Object.keys(v).filter((k) => !isIndex(k)).map((k) => [k, toTagged(v[k], seen)]);
    return { t: 'array', id, dense, assoc };
  }
  const cls = (v.constructor && v.constructor.alias) || '';
  return { t: 'object', id, class: cls, members: Object.keys(v).map((k) => [k, toTagged(v[k], seen)]) };
}

function fromTagged(j, ids) {
  switch (j.t) {
    case 'undefined': return undefined;
    case 'null': return null;
    case 'bool': return j.v;
    case 'number': return typeof j.v === 'string' ? Number(j.v) : j.v;
    case 'string': return j.v;
    case 'date': return new Date(j.v);
    case 'ref': {
      if (!ids.has(j.id)) throw new Error('unknown ref ' + j.id);
      return ids.get(j.id);
    }
    case 'bytes': {
      const s = new Stream();
      for (const b of j.v) s.writeUnsignedByte(b);
      ids.set(j.id, s);
      return s;
    }
    case 'vint': case 'vuint': case 'vdouble': {
      const T = j.t === 'vint' ? Int32Array : j.t === 'vuint' ? Uint32Array : Float64Array;
      const a = new T(j.v);
      if (j.fixed) Object.preventExtensions(a);
      ids.set(j.id, a);
      return a;
    }
    case 'set': {
      const s = new Set();
      ids.set(j.id, s);
      for (const e of j.v) s.add(fromTagged(e, ids));
      return s;
    }
    case 'map': {
      const m = new Map();
      ids.set(j.id, m);
      for (const [k, e] of j.entries) m.set(fromTagged(k, ids), fromTagged(e, ids));
      return m;
    }
    case 'array': {
      const a = [];
      ids.set(j.id, a);
      for (const [k, e] of j.assoc || []) a[k] = fromTagged(e, ids);
      for (const e of j.dense) a.push(fromTagged(e, ids));
      return a;
    }
    case 'object': {
      let o;
      if (j.class) {
        const K = registered.get(j.class);
        if (!K) throw new Error('class not registered: ' + j.class);
        o = new K();
      } else {
        o = {};
      }
      ids.set(j.id, o);
      for (const [k, e] of j.members) o[k] = fromTagged(e, ids);
      return o;
    }
    default: throw new Error('unknown tag ' + j.t);
  }
}

// The classes registered above, by alias, for building typed objects.
const registered = new Map();
for (const name of classNames) {
  const C = class {};
  C.alias = name;
  AMF3.registerClassAlias(name, C);
  AMF0.registerClassAlias(name, C);
  registered.set(name, C);
}

function readAmf3At(bytes, pos) {
  const [used, value] = AMF3.parse(Uint8Array.from(bytes.subarray(pos)));
  return [pos + used, value];
}

function decodePacketValue(bytes, pos) {
  if (bytes[pos] === 0x0a) {
    const count = bytes.readUInt32BE(pos + 1);
    pos += 5;
    const items = [];
    for (let i = 0; i < count; i++) {
      if (bytes[pos] !== 0x11) throw new Error('strict array element without the AMF3 switch');
      const [next, v] = readAmf3At(bytes, pos + 1);
      items.push(v);
      pos = next;
    }
    return [pos, items];
  }
  if (bytes[pos] === 0x11) return readAmf3At(bytes, pos + 1);
  const [used, v] = AMF0.parse(Uint8Array.from(bytes.subarray(pos)));
  return [pos + used, v];
}

function encodePacketValue(tagged) {
  if (tagged.t === 'array' && (!tagged.assoc || tagged.assoc.length === 0)) {
    const parts = [Buffer.from([0x0a, 0, 0, 0, 0])];
    parts[0].writeUInt32BE(tagged.dense.length, 1);
    for (const e of tagged.dense) parts.push(Buffer.from([0x11]), Buffer.from(AMF3.stringify(fromTagged(e, new Map()))));
    return Buffer.concat(parts);
  }
  return Buffer.concat([Buffer.from([0x11]), Buffer.from(AMF3.stringify(fromTagged(tagged, new Map())))]);
}

function utf8(s) {
  const b = Buffer.from(s, 'utf8');
  const len = Buffer.alloc(2);
  len.writeUInt16BE(b.length);
  return Buffer.concat([len, b]);
}

function main() {
  const input = fs.readFileSync(inFile);
  let out;
  switch (mode) {
    case 'decode3': out = JSON.stringify(toTagged(AMF3.parse(Uint8Array.from(input))[1], new Map())); break;
    case 'decode0': out = JSON.stringify(toTagged(AMF0.parse(Uint8Array.from(input))[1], new Map())); break;
    case 'encode3': out = Buffer.from(AMF3.stringify(fromTagged(JSON.parse(input), new Map()))); break;
    case 'encode0': out = Buffer.from(AMF0.stringify(fromTagged(JSON.parse(input), new Map()))); break;
    case 'packet-decode': {
      let pos = 0;
      const version = input.readUInt16BE(pos); pos += 2;
      const readUtf = () => { const n = input.readUInt16BE(pos); const s = input.toString('utf8', pos + 2, pos + 2 + n); pos += 2 + n; return s; };
      const headers = [];
      for (let n = input.readUInt16BE((pos += 2) - 2); n > 0; n--) {
        const name = readUtf();
        const mustUnderstand = input[pos++] !== 0;
        pos += 4;
        const [next, v] = decodePacketValue(input, pos);
        pos = next;
        headers.push({ name, mustUnderstand, value: toTagged(v, new Map()) });
      }
      const bodies = [];
      for (let n = input.readUInt16BE((pos += 2) - 2); n > 0; n--) {
        const target = readUtf();
        const response = readUtf();
        pos += 4;
        const [next, v] = decodePacketValue(input, pos);
        pos = next;
        bodies.push({ target, response, value: toTagged(v, new Map()) });
      }
      if (pos !== input.length) throw new Error('stray bytes after the packet');
      out = JSON.stringify({ version, headers, bodies });
      break;
    }
    case 'packet-encode': {
      const p = JSON.parse(input);
      const parts = [];
      const u16 = (n) => { const b = Buffer.alloc(2); b.writeUInt16BE(n); return b; };
      const u32 = (n) => { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; };
      parts.push(u16(p.version), u16(p.headers.length));
      for (const h of p.headers) {
        const v = encodePacketValue(h.value);
        parts.push(utf8(h.name), Buffer.from([h.mustUnderstand ? 1 : 0]), u32(v.length), v);
      }
      parts.push(u16(p.bodies.length));
      for (const b of p.bodies) {
        const v = encodePacketValue(b.value);
        parts.push(utf8(b.target), utf8(b.response), u32(v.length), v);
      }
      out = Buffer.concat(parts);
      break;
    }
    default: throw new Error('unknown mode ' + mode);
  }
  fs.writeFileSync(outFile, out);
}

try {
  main();
} catch (e) {
  process.stderr.write('amf-interop: ' + (e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
}
