// The standard class VrmlMatrix: four rows of four numbers, for row vectors, so the translation is the last row.
(function () {
  'use strict';
  const global = Function('return this')();
  const {SFRotation, SFVec3f} = global;
  const axes = [0, 1, 2], four = [0, 1, 2, 3];
  const tiny = 1e-12, sweeps = 12;

  const grid = (cell) => four.map((row) => four.map((column) => cell(row, column)));
  const identity = () => grid((row, column) => Number(row === column));
  const transposed = (m) => grid((row, column) => m[column][row]);
  const rowTimes = (parts, m) => four.map((column) => four.reduce((sum, i) => sum + parts[i] * m[i][column], 0));
  const product = (...factors) => factors.reduce((a, b) => four.map((row) => rowTimes(a[row], b)));
  const vectorOf = (parts) => new SFVec3f(parts[0], parts[1], parts[2]);

  const moving = (by) => grid((row, column) => row === 3 && column < 3 ? by[column] : Number(row === column));
  const scaling = (by) => grid((row, column) => row !== column ? 0 : row < 3 ? by[row] : 1);
  function turning(rotation) {
    const images = axes.map((axis) => rotation.multVec(identity()[axis]));
    return grid((row, column) => row < 3 && column < 3 ? images[row][column] : Number(row === column));
  }

  function cofactor(m, row, column) {
    const rows = four.filter((i) => i !== row), columns = four.filter((i) => i !== column);
    const rest = rows.map((i) => vectorOf(columns.map((j) => m[i][j])));
    return ((row + column) % 2 ? -1 : 1) * rest[0].dot(rest[1].cross(rest[2]));
  }

  /** The rotation of a matrix that only turns. Its quaternion is read from the row of products that is largest. */
  function rotationOf(m) {
    const trace = m[0][0] + m[1][1] + m[2][2];
    const twist = (i) => m[(i + 1) % 3][(i + 2) % 3] - m[(i + 2) % 3][(i + 1) % 3];
    const products = grid((i, j) => {
      if (i === j) return i === 3 ? 1 + trace : 1 + 2 * m[i][i] - trace;
      return i === 3 || j === 3 ? twist(Math.min(i, j)) : m[i][j] + m[j][i];
    });
    const parts = products[four.reduce((best, i) => products[i][i] > products[best][best] ? i : best)];
    const axis = vectorOf(parts).multiply(parts[3] < 0 ? -1 : 1);
    if (axis.length() < tiny) return new SFRotation();
    return new SFRotation(axis.normalize(), 2 * Math.atan2(axis.length(), Math.abs(parts[3])));
  }

  /** The turn that is nearest to a matrix that may also stretch along any directions. */
  function nearestTurn(m) {
    for (let sweep = 0; sweep < sweeps; ++sweep) {
      const volume = cofactor(m, 3, 3), size = Math.cbrt(volume), last = m;
      if (Math.abs(volume) < tiny) return identity();
      m = grid((i, j) => i < 3 && j < 3 ? (last[i][j] / size + cofactor(last, i, j) * size / volume) / 2 : Number(i === j));
    }
    return m;
  }

  function transformPoint(m, point) {
    const parts = rowTimes([point[0], point[1], point[2], 1], m);
    return vectorOf(parts).divide(parts[3] || 1);
  }

  function VrmlMatrix(...cells) {
    fill(this, cells.length ? grid((row, column) => Number(cells[4 * row + column]) || 0) : identity());
  }
  function fill(matrix, rows) {
    four.forEach((row) => { matrix[row] = rows[row]; });
    return matrix;
  }
  const wrap = (rows) => fill(new VrmlMatrix(), rows);
  function giveBack(target, parts, count) {
    for (let i = 0; target && i < count; ++i) target[i] = parts[i];
  }

  Object.assign(VrmlMatrix.prototype, {
    setTransform(translation, rotation, scale, scaleOrientation, center) {
      const stretchAxes = turning(scaleOrientation || new SFRotation()), middle = center || new SFVec3f();
      fill(this, product(moving(middle.negate()), transposed(stretchAxes), scaling(scale || [1, 1, 1]), stretchAxes,
                         turning(rotation || new SFRotation()), moving(middle), moving(translation || [0, 0, 0])));
    },
    /** Fills in those of its arguments that are given. */
    getTransform(translation, rotation, scale) {
      const turn = nearestTurn(grid((i, j) => i < 3 && j < 3 ? this[i][j] : Number(i === j)));
      const stretch = product(this, transposed(turn));
      giveBack(translation, this[3], 3);
      giveBack(rotation, rotationOf(turn), 4);
      giveBack(scale, axes.map((i) => stretch[i][i]), 3);
    },
    inverse() {
      const determinant = four.reduce((sum, column) => sum + this[0][column] * cofactor(this, 0, column), 0);
      return wrap(determinant ? grid((row, column) => cofactor(this, column, row) / determinant) : identity());
    },
    transpose() { return wrap(transposed(this)); },
    multLeft(other) { return wrap(product(other, this)); },
    multRight(other) { return wrap(product(this, other)); },
    multVecMatrix(point) { return transformPoint(this, point); },
    multMatrixVec(point) { return transformPoint(transposed(this), point); },
    toString() { return four.map((row) => this[row].join(' ')).join(' '); },
  });
  global.VrmlMatrix = VrmlMatrix;
})
