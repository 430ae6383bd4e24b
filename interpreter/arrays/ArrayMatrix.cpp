/*
 * Implements matrix product, determinant, inverse and transpose over named arrays. Each public
 * operation finds its sources, checks their shapes, copies the numbers into a row-major vector
 * with ReadMatrix and runs a matrixkernel routine. It then writes the result into a fresh store,
 * which Install puts under the target name. Determinant and Invert share CheckSquare and one
 * elimination scheme, with Pivot exchanging rows when a diagonal value is too small. Transpose
 * copies elements with their own types rather than as doubles.
 */
#include "interpreter/arrays/ArrayMatrix.h"
#include "interpreter/arrays/ArraySupport.h"

#include <cmath>
#include <utility>

// Matrix product, determinant, inverse and transpose. The kernels work on
// doubles in row-major order and run their sums in index order, so a result
// does not depend on the machine (this file is built without contraction).

using namespace arraywork;

namespace {

// The elements of a square or rectangular matrix as doubles; false when one is
// not a number.
bool ReadMatrix(const Arrays_Class::Node& node, std::vector<double>& values)
{
    // Element (r, c) sits at position r * dims[1] + c, the row-major layout that every kernel
    // below assumes.
    const int positions = node.dims[0] * node.dims[1];
    CheckWorkingRoom<double>(static_cast<size_t>(positions));
    values.resize(static_cast<size_t>(positions));
    for (int k = 0; k < positions; ++k)
        if (!NumberAt(*node.data, k, values[static_cast<size_t>(k)])) return false;
    return true;
}

// The checks the determinant and the inverse share.
ArrayResult CheckSquare(const Arrays_Class::Node* node)
{
    if (!node) return ErrorCode::ArrayNotDefined;
    if (node->dimCount != 2 || !node->data) return ErrorCode::ArrayWrongDimension;
    if (node->dims[0] != node->dims[1]) return ErrorCode::ArrayNotSquare;
    // A 1 x 1 matrix is refused here, so Determinant and Invert in this file always pass the
    // kernels an n of at least 2.
    if (node->dims[0] < 2) return ErrorCode::ArrayWrongDimension;
    return std::nullopt;
}

} // namespace

namespace matrixkernel {

// Makes row i of m usable for elimination. The row is kept when its diagonal value exceeds
// PivotThreshold in size; otherwise it is swapped with the first lower row whose column-i value
// does, which flips det's sign and also swaps the same rows of inverse when one is given. Returns
// false when no row qualifies, and the matrix then counts as singular.
bool Pivot(std::vector<double>& m, std::vector<double>* inverse, int n, int i, double& det)
{
    double* row = m.data() + static_cast<size_t>(i) * n;
    if (std::fabs(row[i]) > PivotThreshold) return true;
    for (int j = i + 1; j < n; ++j) {
        double* other = m.data() + static_cast<size_t>(j) * n;
        if (std::fabs(other[i]) <= PivotThreshold) continue;
        // Both rows hold zeros left of column i from earlier steps, so only columns i onward are
        // exchanged.
        for (int c = i; c < n; ++c)
            std::swap(row[c], other[c]);
        if (inverse) {
            double* a = inverse->data() + static_cast<size_t>(i) * n;
            double* b = inverse->data() + static_cast<size_t>(j) * n;
            // Rows of the inverse are full rows, so they are exchanged across all n columns.
            for (int c = 0; c < n; ++c)
                std::swap(a[c], b[c]);
        }
        det = -det;
        return true;
    }
    return false;
}

// Gaussian elimination on a copy of m. Each step divides the pivot row by its pivot, multiplies
// det by that pivot and clears column i below it. Example [[2,1],[4,3]]: row 0 becomes [1,0.5] and
// det = 2, row 1 becomes [0,1], so the result is 2 * 1 = 2.
double Determinant(std::vector<double> m, int n)
{
    double det = 1;
    for (int i = 0; i < n - 1; ++i) {
        if (!Pivot(m, nullptr, n, i, det)) return 0;
        double* row = m.data() + static_cast<size_t>(i) * n;
        const double pivot = row[i];
        for (int c = i; c < n; ++c)
            row[c] /= pivot;
        det *= pivot;
        for (int e = i + 1; e < n; ++e) {
            double* other = m.data() + static_cast<size_t>(e) * n;
            const double factor = other[i];
            for (int c = i; c < n; ++c)
                other[c] -= factor * row[c];
        }
    }
    // The last diagonal value gets no pivot search: it is either the final factor or, when too
    // small, makes the matrix count as singular.
    const double last = m[static_cast<size_t>(n) * n - 1];
    return std::fabs(last) > PivotThreshold ? det * last : 0;
}

// Gauss-Jordan elimination that applies every row operation on m to inverse, which starts as the
// identity. When a pivot fails it returns false with det 0, and result then holds n*n zeros
// because it is filled before the loop.
bool Invert(std::vector<double> m, int n, std::vector<double>& result, double& det)
{
    std::vector<double> inverse(static_cast<size_t>(n) * n, 0.0);
    for (int k = 0; k < n; ++k)
        inverse[static_cast<size_t>(k) * n + k] = 1;
    result.assign(static_cast<size_t>(n) * n, 0.0);
    det = 1;
    for (int i = 0; i < n - 1; ++i) {
        if (!Pivot(m, &inverse, n, i, det)) {
            det = 0;
            return false;
        }
        double* row = m.data() + static_cast<size_t>(i) * n;
        double* inverseRow = inverse.data() + static_cast<size_t>(i) * n;
        const double pivot = row[i];
        for (int c = i; c < n; ++c)
            row[c] /= pivot;
        for (int c = 0; c < n; ++c)
            inverseRow[c] /= pivot;
        det *= pivot;
        for (int e = i + 1; e < n; ++e) {
            double* other = m.data() + static_cast<size_t>(e) * n;
            double* inverseOther = inverse.data() + static_cast<size_t>(e) * n;
            const double factor = other[i];
            for (int c = i; c < n; ++c)
                other[c] -= factor * row[c];
            for (int c = 0; c < n; ++c)
                inverseOther[c] -= factor * inverseRow[c];
        }
    }
    const double last = m[static_cast<size_t>(n) * n - 1];
    if (!(std::fabs(last) > PivotThreshold)) {
        det = 0;
        return false;
    }
    // The last pivot divides only the inverse row; from here on the inverse rows carry the answer.
    double* lastRow = inverse.data() + static_cast<size_t>(n - 1) * n;
    for (int c = 0; c < n; ++c)
        lastRow[c] /= last;
    det *= last;
    // Back substitution runs bottom-up. When row p is handled, every inverse row below it is
    // already a finished row of the inverse, so subtracting factor times each of them clears row
    // p's entries right of the diagonal.
    for (int p = n - 2; p >= 0; --p) {
        double* row = m.data() + static_cast<size_t>(p) * n;
        double* inverseRow = inverse.data() + static_cast<size_t>(p) * n;
        for (int i = n - 1; i > p; --i) {
            const double factor = row[i];
            const double* source = m.data() + static_cast<size_t>(i) * n;
            const double* inverseSource = inverse.data() + static_cast<size_t>(i) * n;
            for (int c = p + 1; c < n; ++c)
                row[c] -= factor * source[c];
            for (int c = 0; c < n; ++c)
                inverseRow[c] -= factor * inverseSource[c];
        }
    }
    result = std::move(inverse);
    return true;
}

// a is rows x inner and b is inner x columns, both row-major. product becomes rows x columns and
// is zeroed first, because the loop only adds to it.
void Multiply(const std::vector<double>& a, const std::vector<double>& b, int rows, int inner, int columns,
    std::vector<double>& product)
{
    product.assign(static_cast<size_t>(rows) * columns, 0.0);
    // i-k-j order: each element still sums its terms in the order of k.
    for (int r = 0; r < rows; ++r) {
        double* out = product.data() + static_cast<size_t>(r) * columns;
        for (int k = 0; k < inner; ++k) {
            const double factor = a[static_cast<size_t>(r) * inner + k];
            const double* row = b.data() + static_cast<size_t>(k) * columns;
            for (int c = 0; c < columns; ++c)
                out[c] += factor * row[c];
        }
    }
}

} // namespace matrixkernel

ArrayResult Arrays_Class::Multiply(std::string_view a, std::string_view b, std::string_view target)
{
    const Node* left = Find(a);
    const Node* right = Find(b);
    if (!left || !right) return ErrorCode::ArrayNotDefined;
    // The inner sizes must agree: a 2 x 3 source times a 3 x 4 source gives a 2 x 4 target.
    if (!IsMatrix(*left) || !IsMatrix(*right) || left->dims[1] != right->dims[0] || !left->data || !right->data)
        return ErrorCode::ArrayWrongDimension;
    const int rows = left->dims[0];
    const int inner = left->dims[1];
    const int columns = right->dims[1];
    // Past the checks the target counts as made: a product that fails then
    // leaves no target, whether it stood before or names a source.
    std::vector<double> x;
    std::vector<double> y;
    // Both sources are copied out before anything is installed, so the target may name either
    // source.
    if (!ReadMatrix(*left, x) || !ReadMatrix(*right, y)) {
        Remove(target);
        return ErrorCode::ArrayWrongDataType;
    }
    const std::vector<int> sizes { rows, columns };
    // SizeProduct gives -1 past the store limit, which NewStore turns into null and so into
    // OutOfMemory.
    auto store = NewStore(SizeProduct(sizes));
    if (!store) {
        Remove(target);
        return ErrorCode::OutOfMemory;
    }
    std::vector<double> product;
    CheckWorkingRoom<double>(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    matrixkernel::Multiply(x, y, rows, inner, columns, product);
    // Product index k equals r * columns + c, which is the store's own position for row r and
    // column c.
    for (size_t k = 0; k < product.size(); ++k)
        store->SetFloat(static_cast<int>(k), product[k], false);
    Install(target, sizes, std::move(store));
    return std::nullopt;
}

ArrayResult Arrays_Class::Determinant(std::string_view name, double& det)
{
    const Node* node = Find(name);
    if (const ArrayResult error = CheckSquare(node)) return error;
    const int n = node->dims[0];
    std::vector<double> m;
    // A matrix with an element that is no number has the determinant 0.
    det = ReadMatrix(*node, m) ? matrixkernel::Determinant(std::move(m), n) : 0;
    return std::nullopt;
}

ArrayResult Arrays_Class::Invert(std::string_view name, std::string_view target, double& det)
{
    const Node* node = Find(name);
    if (const ArrayResult error = CheckSquare(node)) return error;
    const std::vector<int> sizes = node->dims;
    const int n = sizes[0];
    std::vector<double> m;
    // The elements are read before the store is made, but a non-numeric source is reported only
    // after the store exists.
    const bool numeric = ReadMatrix(*node, m);
    auto store = NewStore(SizeProduct(sizes));
    if (!store) return ErrorCode::OutOfMemory;
    if (!numeric) {
        // The target stands with the source's sizes and no element set.
        Install(target, sizes, std::move(store));
        return ErrorCode::ArrayWrongDataType;
    }
    std::vector<double> inverse;
    // The kernel makes the inverse and its result beside the matrix.
    CheckWorkingRoom<double>(2 * static_cast<size_t>(n) * static_cast<size_t>(n));
    // The kernel's boolean is not checked. For a singular matrix, inverse holds n*n zeros and det
    // is 0, so the target is installed as a zero matrix.
    matrixkernel::Invert(std::move(m), n, inverse, det);
    for (size_t k = 0; k < inverse.size(); ++k)
        store->SetFloat(static_cast<int>(k), inverse[k], false);
    Install(target, sizes, std::move(store));
    return std::nullopt;
}

ArrayResult Arrays_Class::Transpose(std::string_view name, std::string_view target)
{
    const Node* node = Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    // Only vectors and matrices are accepted; a one-dimensional source is treated as a single
    // column.
    if (node->dimCount > 2 || !node->data) return ErrorCode::ArrayWrongDimension;
    const int rows = node->dims[0];
    const int columns = node->dimCount == 2 ? node->dims[1] : 1;
    const std::vector<int> sizes { columns, rows };
    auto store = NewStore(SizeProduct(sizes));
    if (!store) return ErrorCode::OutOfMemory;
    const DArray_Class& source = *node->data;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Element (r, c) moves to (c, r) of the columns x rows result. In a 2 x 3 source,
            // position 1 (row 0, column 1) goes to 1 * 2 + 0 = 2.
            const int from = r * columns + c;
            const char type = source.GetType(from);
            // Unset elements are skipped and stay unset in the fresh store; all other elements,
            // texts included, keep their own type. A failed SetValue returns before Install, so
            // the target is left as it was.
            if (type != Tag::Unset && !store->SetValue(c * rows + r, type, source.GetValue(from), false))
                return ErrorCode::OutOfMemory;
        }
    // A one-dimensional source of n elements becomes n x 1, the same order.
    Install(target, node->dimCount == 2 ? sizes : std::vector<int> { rows, 1 }, std::move(store));
    return std::nullopt;
}
