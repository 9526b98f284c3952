// Runs first in every script engine: the standard field classes and the Browser object. Its value is a function from
// the engine's one native object to the function that makes a script.
//
// Values cross to and from the browser in their plain form: a vector is an array, and a node is a number, 0 for null.
(function (native) {
  'use strict';
  const global = Function('return this')();
  // Kept here, for confine.js takes them away.
  const {Function: Compiler, Proxy} = global;
  const {assign, create, defineProperty, is: isSame} = Object, {isArray} = Array, {construct} = Reflect;
  const host = (operation, ...args) => native.perform(operation, args);
  const dot = (a, b) => a.reduce((sum, part, i) => sum + part * b[i], 0);
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const times = (a, factor) => a.map((part) => part * factor);
  const plus = (a, b) => a.map((part, i) => part + b[i]);
  const unit = (a) => times(a, 1 / (Math.sqrt(dot(a, a)) || 1));
  const types = {};

  function scalar(name, convert) {
    types[name] = {plain: convert, wrap: (value) => value, isScalar: true};
  }
  scalar('SFBool', Boolean);
  scalar('SFInt32', (value) => value | 0);
  scalar('SFFloat', Number);
  scalar('SFTime', Number);
  scalar('SFString', String);

  function tuple(name, initial, parts, methods, partsOfArguments = (args) => args) {
    const Type = function (...args) {
      const given = partsOfArguments(args);
      initial.forEach((part, i) => { this[i] = given[i] === undefined ? part : Number(given[i]); });
    };
    const type = {plain: (value) => initial.map((_, i) => Number(value[i])), wrap: (value) => construct(Type, value)};
    parts.forEach((part, i) => defineProperty(
        Type.prototype, part, {get() { return this[i]; }, set(value) { this[i] = Number(value); }}));
    assign(Type.prototype, methods(type.plain, type.wrap), {toString() { return type.plain(this).join(' '); }});
    global[name] = Type;
    types[name] = type;
  }

  const vectorMethods = (plain, wrap) => ({
    add(other) { return wrap(plus(plain(this), plain(other))); },
    subtract(other) { return wrap(plus(plain(this), times(plain(other), -1))); },
    multiply(factor) { return wrap(times(plain(this), factor)); },
    divide(divisor) { return wrap(times(plain(this), 1 / divisor)); },
    negate() { return this.multiply(-1); },
    dot(other) { return dot(plain(this), plain(other)); },
    length() { return Math.sqrt(this.dot(this)); },
    normalize() { return wrap(unit(plain(this))); },
  });
  tuple('SFVec2f', [0, 0], ['x', 'y'], vectorMethods);
  tuple('SFVec3f', [0, 0, 0], ['x', 'y', 'z'], (plain, wrap) => assign(vectorMethods(plain, wrap), {
    cross(other) { return wrap(cross(plain(this), plain(other))); },
  }));
  const vector = types.SFVec3f;

  tuple('SFColor', [0, 0, 0], ['r', 'g', 'b'], (plain) => ({
    setHSV(hue, saturation, value) {
      [5, 3, 1].forEach((start, i) => {
        const sector = ((start + hue / 60) % 6 + 6) % 6;
        this[i] = value * (1 - saturation * Math.max(0, Math.min(sector, 4 - sector, 1)));
      });
    },
    getHSV() {
      const parts = plain(this), value = Math.max.apply(null, parts), range = value - Math.min.apply(null, parts);
      const top = parts.indexOf(value);
      const sector = range ? 2 * top + (parts[(top + 1) % 3] - parts[(top + 2) % 3]) / range : 0;
      return [(sector + 6) % 6 * 60, value ? range / value : 0, value];
    },
  }));

  const quaternionOf = (turn) => ({v: times(unit(vector.plain(turn)), Math.sin(turn[3] / 2)), w: Math.cos(turn[3] / 2)});
  function rotationOf({v, w}) {
    const sine = Math.sqrt(dot(v, v));
    return sine < 1e-9 ? [0, 0, 1, 0] : times(v, (w < 0 ? -1 : 1) / sine).concat(2 * Math.atan2(sine, Math.abs(w)));
  }
  /** Four numbers, an axis and an angle, or the two vectors that the turn lies between. */
  function rotationParts(args) {
    if (typeof args[0] !== 'object') return args;
    const from = vector.plain(args[0]);
    if (typeof args[1] !== 'object') return from.concat(args[1]);
    const a = unit(from), b = unit(vector.plain(args[1])), w = 1 + dot(a, b);
    return w > 1e-9 ? rotationOf({v: cross(a, b), w}) : (Math.abs(a[1]) < 0.5 ? [0, 1, 0] : [1, 0, 0]).concat(Math.PI);
  }
  tuple('SFRotation', [0, 0, 1, 0], ['x', 'y', 'z', 'angle'], (plain, wrap) => ({
    getAxis() { return vector.wrap(vector.plain(this)); },
    setAxis(axis) { assign(this, vector.plain(axis)); },
    inverse() { return wrap(vector.plain(this).concat(-this[3])); },
    multiply(then) {
      const a = quaternionOf(then), b = quaternionOf(this);
      return wrap(rotationOf({v: plus(plus(times(b.v, a.w), times(a.v, b.w)), cross(a.v, b.v)), w: a.w * b.w - dot(a.v, b.v)}));
    },
    multVec(point) {
      const {v, w} = quaternionOf(this), p = vector.plain(point);
      return vector.wrap(plus(p, times(cross(v, plus(cross(v, p), times(p, w))), 2)));
    },
    slerp(goal, share) {
      const step = this.inverse().multiply(goal);
      step.angle *= share;
      return this.multiply(step);
    },
  }), rotationParts);

  const nodes = new Map(), nodeNumbers = new WeakMap();
  function nodeNumbered(number) {
    if (number && !nodes.has(number)) {
      const node = new Proxy(create(global.SFNode.prototype), {
        get(target, name) {
          const found = typeof name === 'string' && host('read', number, name);
          return found ? types[found[0]].wrap(found[1]) : target[name];
        },
        set(target, name, value) {
          const type = typeof name === 'string' && host('inputType', number, name);
          if (type) host('write', number, name, types[type].plain(value));
          return true;
        },
      });
      nodes.set(number, node);
      nodeNumbers.set(node, number);
    }
    return number ? nodes.get(number) : null;
  }
  const numberOf = (node) => nodeNumbers.get(node) || 0;
  types.SFNode = {plain: numberOf, wrap: nodeNumbered, isScalar: true};
  global.SFNode = function (text) { return global.Browser.createVrmlFromString(text)[0]; };

  for (const name of ['Color', 'Float', 'Int32', 'Node', 'Rotation', 'String', 'Time', 'Vec2f', 'Vec3f']) {
    const element = types['SF' + name], blank = {Node: null, String: ''}[name];
    const plainElement = (value) => element.plain(value !== undefined ? value : blank !== undefined ? blank :
                                                  element.isScalar ? 0 : new global['SF' + name]());
    types['MF' + name] = {
      plain(list) {
        if (!isArray(list)) return [plainElement(list)];
        const plain = [];
        for (let i = 0; i < list.length; ++i) plain.push(plainElement(list[i]));
        return plain;
      },
      wrap: (list) => list.map((value) => element.wrap(value)),
    };
    global['MF' + name] = function (...elements) { return elements; };
  }

  global.SFImage = function (x = 0, y = 0, comp = 0, array = []) { assign(this, {x, y, comp, array}); };
  types.SFImage = {
    plain: (image) => [image.x | 0, image.y | 0, image.comp | 0, types.MFInt32.plain(image.array)],
    wrap: (parts) => construct(global.SFImage, parts),
  };

  const strings = (list) => list === undefined ? [] : types.MFString.plain(list);
  const route = (operation) => (from, out, to, into) => { host(operation, numberOf(from), String(out), numberOf(to), String(into)); };
  global.Browser = {
    getName: () => 'MV3D',
    getVersion: () => '1.0',
    getCurrentSpeed: () => host('speed'),
    getCurrentFrameRate: () => host('frameRate'),
    getWorldURL: () => host('worldUrl'),
    replaceWorld(list) { host('replaceWorld', types.MFNode.plain(list)); },
    createVrmlFromString: (text) => types.MFNode.wrap(host('createFromText', String(text))),
    createVrmlFromURL(urls, node, event) { host('createFromUrl', strings(urls), numberOf(node), String(event)); },
    addRoute: route('addRoute'),
    deleteRoute: route('deleteRoute'),
    loadURL(urls, parameters) { host('loadUrl', strings(urls), strings(parameters)); },
    setDescription(text) { host('describe', String(text)); },
  };
  assign(global, {TRUE: true, FALSE: false, NULL: null, print() {}});

  const same = (a, b) => isArray(a) ? a.length === b.length && a.every((part, i) => same(part, b[i])) : isSame(a, b);

  /** A field of a script. It counts as changed when it was assigned, or was read and then changed in place. */
  function addField(scope, {name, type: typeName, value: initial, watched}) {
    const type = types[typeName];
    let value = type.wrap(initial), assigned = false, whenRead;
    defineProperty(scope, name, {
      configurable: true,
      get() {
        if (watched && !type.isScalar && whenRead === undefined) whenRead = type.plain(value);
        return value;
      },
      set(given) {
        value = type.wrap(type.plain(given));
        assigned = watched;
      },
    });
    return {
      receive(plain) { value = type.wrap(plain); },
      takeChange() {
        const changed = assigned || (whenRead !== undefined && !same(whenRead, type.plain(value)));
        assigned = false;
        whenRead = undefined;
        return changed ? type.plain(value) : undefined;
      },
    };
  }

  /** Gives a function that calls one of the script's own, and returns [index, value] for each changed field. */
  return function makeScript(source, declarations) {
    const scope = create(null);
    const fields = declarations.map((declaration) => declaration.isEvent ? null : addField(scope, declaration));
    const names = declarations.filter((declaration) => declaration.hasHandler)
                      .map((declaration) => declaration.name).concat('initialize', 'eventsProcessed', 'shutdown');
    const table = names.map((name) => `${name}: typeof ${name} === 'function' && ${name}`).join();
    // Undeclared variables land in the script's own scope, where no other script shares them.
    const everything = new Proxy(scope, {has: (target, name) => name in target || !(name in global)});
    const functions = Compiler('$scope', `with ($scope) return function () { ${source}\n; return {${table}}; }`)(everything)();

    return function (name, time, index, plain) {
      try {
        if (fields[index]) {
          fields[index].receive(plain);
        } else if (functions[name]) {
          const args = index === undefined ? [time] : [types[declarations[index].type].wrap(plain), time];
          functions[name].apply(scope, args);
        }
      } catch (error) {
        // What the function did before it failed still counts.
      }
      const changes = [];
      fields.forEach((field, i) => {
        const change = field ? field.takeChange() : undefined;
        if (change !== undefined) changes.push([i, change]);
      });
      return changes;
    };
  };
})
