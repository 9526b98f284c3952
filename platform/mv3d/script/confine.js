// Runs last in every script engine, and cuts the language's library down to about what VRML97 prescribes.
//
// The watchdog cannot interrupt a built-in function, and one call of many of them can run for minutes, fill the memory
// or overrun the engine's stack. So whatever stays does little work, is given only short input, or is written here.
(function (isGuest) {
  'use strict';
  const global = Function('return this')();
  const {apply, defineProperty, deleteProperty, getPrototypeOf, ownKeys} = Reflect;
  const isArray = Array.isArray, text = String, Refusal = RangeError;
  const longest = 1000000, longestSearch = 100000000;

  const {split, trim} = String.prototype;
  const wordsOf = (names) => apply(split, names, [' ']).map((name) => apply(trim, name, [])).filter(Boolean);
  function keepOnly(object, names) {
    const kept = wordsOf(names);
    ownKeys(object).forEach((name) => { if (kept.indexOf(name) < 0) deleteProperty(object, name); });
  }
  const replace = (object, name, value) => defineProperty(object, name, {value, writable: true, configurable: true});
  function refuseIf(condition) {
    if (condition) throw new Refusal('Too long');
  }
  /** Has the calls of some built-in functions go through `check(builtIn, self, args)`. */
  function guard(object, names, check) {
    wordsOf(names).forEach((name) => {
      const builtIn = object[name];
      replace(object, name, function (...args) { return check(builtIn, this, args); });
    });
  }

  // Spreading a long sequence into a call overruns the stack, so nothing is left that could be spread.
  const generators = getPrototypeOf(function* () {});
  const listIterators = getPrototypeOf([][Symbol.iterator]());
  replace(listIterators, 'next', undefined);
  delete getPrototypeOf(listIterators)[Symbol.iterator];
  delete String.prototype[Symbol.iterator];

  // Neither eval nor these constructors: compiling cannot be interrupted either.
  replace(generators, 'constructor', undefined);
  replace(Function.prototype, 'constructor', undefined);
  delete Function.prototype.bind;

  ['repeat', 'padStart', 'padEnd', 'raw'].forEach((name) => { delete String[name]; delete String.prototype[name]; });
  if (isGuest) {
    keepOnly(RegExp.prototype, '');
    keepOnly(String.prototype, `constructor length toString valueOf charAt charCodeAt indexOf lastIndexOf split slice
                                substr substring toLowerCase toUpperCase trim`);
    guard(String.prototype, 'indexOf lastIndexOf split', (builtIn, self, args) => {
      const whole = text(self), sought = args[0] === undefined ? undefined : text(args[0]);
      refuseIf(whole.length > longest || whole.length * text(sought).length > longestSearch);
      return apply(builtIn, whole, [sought, args[1]]);
    });
  }
  guard(global, 'escape unescape', (builtIn, self, args) => {
    const whole = text(args[0]);
    refuseIf(whole.length > longest);
    return builtIn(whole);
  });

  // A built-in method can be made to call itself, as an object's toString for one, and the engine counts only the depth
  // of calls that are written in script.
  keepOnly(Object.prototype, 'constructor toString valueOf hasOwnProperty');
  [Object, Function, String, Date, Error, RegExp, generators].forEach(({prototype}) => {
    const isMethod = (name) => typeof Reflect.getOwnPropertyDescriptor(prototype, name).value === 'function';
    const methods = Object.getOwnPropertyNames(prototype).filter((name) => name !== 'constructor' && isMethod(name));
    guard(prototype, methods.join(' '), apply);
  });
  guard(Array.prototype, 'toString push pop', apply);

  keepOnly(Object, 'prototype');
  keepOnly(Array, 'prototype isArray');
  keepOnly(global, `undefined NaN Infinity isNaN isFinite parseInt parseFloat escape unescape Object Array String Number
                    Boolean Math Date Error RangeError TypeError TRUE FALSE NULL print Browser VrmlMatrix SFColor SFImage
                    SFNode SFRotation SFVec2f SFVec3f MFColor MFFloat MFInt32 MFNode MFRotation MFString MFTime MFVec2f
                    MFVec3f ${isGuest ? '' : 'RegExp'}`);

  const lengthBound = 'shift unshift slice splice reverse forEach map filter reduce some every';
  keepOnly(Array.prototype, `constructor length toString push pop indexOf ${lengthBound}`);
  guard(Array.prototype, lengthBound, (builtIn, self, args) => {
    refuseIf(!isArray(self) || self.length > longest);
    return apply(builtIn, self, args);
  });

  function mergeSorted(list, follows) {
    if (list.length < 2) return list;
    const half = list.length >> 1, merged = [];
    const a = mergeSorted(list.slice(0, half), follows), b = mergeSorted(list.slice(half), follows);
    for (let i = 0, j = 0; i + j < list.length;)
      merged.push(j < b.length && (i === a.length || follows(a[i], b[j])) ? b[j++] : a[i++]);
    return merged;
  }

  // How long these take depends on the elements too.
  const interruptible = {
    join(separator = ',') {
      let joined = '';
      for (let i = 0; i < this.length; ++i) joined += (i ? text(separator) : '') + (this[i] == null ? '' : text(this[i]));
      return joined;
    },
    concat(...more) {
      const all = this.slice();
      more.forEach((item) => (isArray(item) ? item : [item]).forEach((element) => all.push(element)));
      return all;
    },
    indexOf(sought, from = 0) {
      for (let i = from < 0 ? Math.max(0, this.length + from) : from; i < this.length; ++i) {
        if (this[i] === sought) return i;
      }
      return -1;
    },
    sort(compare) {
      const follows = compare ? (a, b) => compare(a, b) > 0 : (a, b) => text(a) > text(b);
      mergeSorted(this.slice(), follows).forEach((element, i) => { this[i] = element; });
      return this;
    },
  };
  ownKeys(interruptible).forEach((name) => replace(Array.prototype, name, interruptible[name]));
})
