// Merging of left-aligned lines of equal height that follow each other closely
// into paragraph blocks, so that a sentence broken over screen lines is
// translated as one text. The lines' texts are joined in reading order, with a
// space between lines of scripts that separate their words (lexoria_join.h).

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "logic/lexoria.h"
#include "logic/lexoria_join.h"
#include "utils/sm_string.h"

namespace {

using Lines = std::vector<LexoriaResult>;

// Differences in 64 bits: rectangles come from outside services.
int64_t Diff(LONG a, LONG b) { return static_cast<int64_t>(a) - static_cast<int64_t>(b); }
int64_t AbsDiff(LONG a, LONG b) { return std::llabs(Diff(a, b)); }
int64_t Height(const LexoriaResult& line) { return Diff(line.rect.bottom, line.rect.top); }

// Moves candidates[from..] to the back of the pool, in order.
void ReturnToPool(Lines& candidates, size_t from, Lines& pool) {
    for (size_t i = from; i < candidates.size(); ++i) pool.push_back(candidates[i]);
    candidates.resize(from);
}

void HeightTest(int64_t h, Lines& candidates, Lines& pool) {
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (std::llabs(Height(candidates[i]) - h) > 3) return ReturnToPool(candidates, i, pool);
    }
}

void GapTest(const LexoriaResult& first, int64_t h, Lines& candidates, Lines& pool) {
    LONG prev = first.rect.bottom;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (AbsDiff(candidates[i].rect.top, prev) > h) return ReturnToPool(candidates, i, pool);
        prev = candidates[i].rect.bottom;
    }
}

// Every line but the last must end near the first line's right edge.
void RightEdgeTest(const LexoriaResult& first, int64_t h, Lines& candidates, Lines& pool) {
    if (candidates.size() < 2) return;
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        if (AbsDiff(candidates[i].rect.right, first.rect.right) > h) return ReturnToPool(candidates, i, pool);
    }
}

// The last line may end anywhere to the left, but not more than h to the right.
void LastLineTest(const LexoriaResult& first, int64_t h, Lines& candidates, Lines& pool) {
    if (candidates.empty()) return;
    if (Diff(candidates.back().rect.right, first.rect.right) > h) ReturnToPool(candidates, candidates.size() - 1, pool);
}

// The block's lines in the order they are read: F and then the others by top
// edge; vertical columns from the right, by right edge (equal edges keep the
// first order).
Lines ReadingOrder(const LexoriaResult& first, const Lines& members) {
    Lines ordered{first};
    ordered.insert(ordered.end(), members.begin(), members.end());
    if (first.vertical) {
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const LexoriaResult& a, const LexoriaResult& b) { return a.rect.right > b.rect.right; });
    }
    return ordered;
}

LexoriaResult MakeBlock(const LexoriaResult& first, const Lines& members) {
    LexoriaResult block;
    block.srcLang = first.srcLang;
    block.dstLang = first.dstLang;
    block.vertical = first.vertical;
    block.rect = first.rect;
    for (const LexoriaResult& line : members) {
        block.rect.left = std::min(block.rect.left, line.rect.left);
        block.rect.top = std::min(block.rect.top, line.rect.top);
        block.rect.right = std::max(block.rect.right, line.rect.right);
        block.rect.bottom = std::max(block.rect.bottom, line.rect.bottom);
    }
    std::wstring text;
    for (const LexoriaResult& line : ReadingOrder(first, members)) LexoriaAppendLine(text, sm::ToUnicodeW(line.src));
    block.src = sm::ToUtf8(text);
    return block;
}

}  // namespace

bool Lexoria::CompareLeft(const LexoriaResult& a, const LexoriaResult& b) { return a.rect.left < b.rect.left; }

bool Lexoria::CompareTop(const LexoriaResult& a, const LexoriaResult& b) { return a.rect.top < b.rect.top; }

void Lexoria::MergeParagraph(std::vector<LexoriaResult>& lines) {
    Lines pool = std::move(lines);
    Lines output;
    while (!pool.empty()) {
        std::stable_sort(pool.begin(), pool.end(), CompareLeft);
        const LexoriaResult first = pool.front();
        pool.erase(pool.begin());
        const int64_t h = Height(first);

        Lines candidates;
        Lines rest;
        for (LexoriaResult& line : pool) {
            (AbsDiff(line.rect.left, first.rect.left) <= h ? candidates : rest).push_back(std::move(line));
        }
        pool = std::move(rest);
        std::stable_sort(candidates.begin(), candidates.end(), CompareTop);

        HeightTest(h, candidates, pool);
        GapTest(first, h, candidates, pool);
        RightEdgeTest(first, h, candidates, pool);
        LastLineTest(first, h, candidates, pool);

        output.push_back(candidates.empty() ? first : MakeBlock(first, candidates));
    }
    lines = std::move(output);
}

void Lexoria::ParagraphParse(std::vector<LexoriaResult>& lines) {
    Lines horizontal;
    Lines vertical;
    for (LexoriaResult& line : lines) (line.vertical ? vertical : horizontal).push_back(std::move(line));
    MergeParagraph(horizontal);
    MergeParagraph(vertical);
    lines = std::move(horizontal);
    lines.insert(lines.end(), vertical.begin(), vertical.end());
}
