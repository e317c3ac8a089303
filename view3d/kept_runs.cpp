// The kept streams of the scene's faces, their gathering and the drawing of
// the passes from them (kept_runs.h).
#include "view3d/kept_runs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frame_shared/status_bar.h"
#include "view3d/occluders.h"
#include "view3d/view3d_internal.h"

uint32_t gChunksGathered = 0;
uint32_t gFacesLeftHidden = 0;

namespace batches {
namespace {

// A kept run holds at most this many vertices.
constexpr uint32_t kMostVertices = 65535;

// glColor3ub's bytes as the colours OpenGL takes them.
constexpr std::array<float, 256> kByteColor = [] {
    std::array<float, 256> colors{};
    for (int i = 0; i < 256; ++i) colors[size_t(i)] = float(i) / 255.0f;
    return colors;
}();

// The indices a part's paint gathers before it draws them and lets OpenGL
// start on them (glFlush): the pixels of those triangles are then made
// while the next ones are gathered and their vertices transformed, instead
// of all after the last one, when the swap waits for them.
constexpr size_t kFlushIndices = 12000;

// The face's polygons as OpenGL takes a polygon apart, appended to the
// run: each point of a polygon of three or more points as a vertex (x, y,
// z, then, unless `shadow`, red, green and blue as shaded, then the
// texture's s and t when `textured`) in `data`, and the triangles (i + 1,
// i + 2, 0) for i from 0, as indices from the run's first vertex, in
// `indices`. Returns the number of indices.
uint32_t GatherFace(const FaceEntry& e, bool shadow, bool textured, Stream& st, Run& run) {
    const FaceRecord* face = e.face;
    const bool cap = face->faceKind == FACE_CAP;
    const float ru = cap ? face->capRepeatU : face->sideRepeatU;
    const float rv = cap ? face->capRepeatV : face->sideRepeatV;
    const size_t stride = shadow ? 3 : textured ? 8 : 6;
    const uint8_t* c = e.colors;
    uint32_t indices = 0;
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        const int32_t n = p->pointCount;
        if (n >= 3) {
            const uint32_t base = uint32_t((st.data.size() - run.offset) / stride);
            const size_t at = st.data.size();
            st.data.resize(at + size_t(n) * stride);
            float* o = st.data.data() + at;
            for (int32_t i = 0; i < n; ++i, o += stride) {
                const FlatPoint& pt = p->points[i];
                o[0] = pt.x;
                o[1] = -pt.y;
                o[2] = pt.z;
                if (shadow) continue;
                const uint8_t* rgb = c + 3 * i;
                o[3] = kByteColor[rgb[0]];
                o[4] = kByteColor[rgb[1]];
                o[5] = kByteColor[rgb[2]];
                if (textured) {
                    o[6] = ru * pt.u;
                    o[7] = rv * pt.v;
                }
            }
            for (int32_t i = 0; i + 2 < n; ++i) {
                st.indices.push_back(base + uint32_t(i) + 1);
                st.indices.push_back(base + uint32_t(i) + 2);
                st.indices.push_back(base);
            }
            indices += 3 * uint32_t(n - 2);
        }
        if (n > 0 && !shadow) c += 3 * size_t(n);
    }
    return indices;
}

// The points of the face's polygons of three or more points.
uint32_t FaceVertices(const FaceRecord* face) {
    uint32_t n = 0;
    for (const FacePolygon* p = face->polygons; p; p = p->next)
        if (p->points && p->pointCount >= 3) n += uint32_t(p->pointCount);
    return n;
}

// A texture the face's drawing binds is loaded when it is not yet; one that
// cannot be loaded is bound empty, as the face's drawing binds it, so that
// it is not looked for again.
void EnsureTexture(GLuint t) {
    if (!t || glIsTexture(t)) return;
    LoadTexture(t);
    if (!glIsTexture(t)) glBindTexture(GL_TEXTURE_2D, t);
}

bool InStream(const FaceEntry& e, int pass, bool shadow) {
    return DrawnInPass(e, pass) && (!shadow || (e.flags & FACE_ENTRY_SHADOW));
}

// Whether the stream kept for the chunk can be drawn as it is: gathered
// since anything changed, under the look of now, and (its first face a
// curved piece) after the same owner and colour as now.
bool StreamCurrent(const Stream& st, bool shadow, uint32_t lookSerial) {
    if (!st.valid) return false;
    if (shadow) return true;
    if (st.lookSerial != lookSerial) return false;
    if (!st.entered) return true;
    const bool goesOn = gLastFaceOwner == st.firstOwner;
    return goesOn == st.enterGoesOn && (!goesOn || gLastFaceColor == st.enterColor);
}

// The chunk's faces of the pass gathered into the stream (the colours shaded
// first where they must be), with the state of the face drawn last carried
// through as a whole walk carries it.
void GatherStream(FaceEntries& entries, uint32_t chunk, int pass, bool shadow, Stream& st,
                  const DesignSettings* s) {
    ++gChunksGathered;
    st.data.clear();
    st.indices.clear();
    st.faces.clear();
    st.runs.clear();
    st.boxSerial = 0;
    st.entered = false;
    st.last = kNoEntry;
    st.lookSerial = entries.LookSerial();
    bool first = true;
    size_t open = SIZE_MAX;
    const uint32_t end = uint32_t(std::min<size_t>(size_t(chunk + 1) * kChunk, entries.Size()));
    for (uint32_t at = chunk * kChunk; at < end; ++at) {
        FaceEntry& e = entries[at];
        // The colours the faces take lie all over the design's records: the
        // one a few faces on is asked for ahead.
        if (at + 8 < end && entries[at + 8].colorSource && !shadow)
            __builtin_prefetch(entries[at + 8].colorSource);
        if (!e.face) continue;
        // A run that begins at the stream's end: of the texture, or the
        // billboard's.
        auto begin = [&](uint32_t billboard, GLuint texture) {
            const uint32_t faces = uint32_t(st.faces.size());
            st.runs.push_back({uint32_t(st.data.size()),
                               0,
                               uint32_t(st.indices.size()),
                               0,
                               faces,
                               faces,
                               at,
                               billboard,
                               texture,
                               {}});
        };
        if (e.flags & FACE_ENTRY_BILLBOARD) {
            if (pass == 1) {
                begin(at, 0);
                open = SIZE_MAX;
            }
            continue;
        }
        if (!InStream(e, pass, shadow)) continue;
        const GLuint t = shadow ? 0 : e.texture;
        const uint32_t n = FaceVertices(e.face);
        if (open == SIZE_MAX || st.runs[open].texture != t ||
            st.runs[open].vertices + n > kMostVertices) {
            open = st.runs.size();
            begin(kNoEntry, t);
        }
        Run& run = st.runs[open];
        run.lastEntry = at;
        if (!shadow) {
            EnsureTexture(t);
            if (first && (e.flags & FACE_ENTRY_CURVED)) {
                st.entered = true;
                st.firstOwner = e.owner;
                st.enterGoesOn = gLastFaceOwner == e.owner;
                st.enterColor = gLastFaceColor;
            }
            first = false;
            entries.Shade(e, t, s);
            gLastFaceOwner = e.owner;
            gLastFaceColor = e.faceColor;
            st.last = at;
            // A face whose colours could not be kept is left out.
            if (!e.colors) continue;
        }
        const uint32_t count = GatherFace(e, shadow, t != 0, st, run);
        st.faces.push_back({at, run.count, count, -1.0f, {}});
        run.endFace = uint32_t(st.faces.size());
        run.count += count;
        run.vertices += n;
    }
    st.valid = true;
}

// Triangles of the texture `t` (the vertices at `v`, `count` indices) drawn
// as DrawFace (DrawFaceShadow in the shadow run) draws their faces, with the
// state it leaves after each face.
void DrawTriangles(const float* v, const uint32_t* indices, GLsizei count, GLuint t, bool shadow) {
    if (shadow) {
        glPushMatrix();
        glMultMatrixf(gShadowMatrix);
        ShadowState();
        if (count) {
            glColor4ub(0, 0, 0, 64);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, v);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glPopMatrix();
        return;
    }
    if (t) {
        EnsureTexture(t);
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (count) {
        const GLsizei stride = GLsizei((t ? 8 : 6) * sizeof(float));
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, v);
        glColorPointer(3, GL_FLOAT, stride, v + 3);
        if (t) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, v + 6);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        if (t) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (t) glDisable(GL_TEXTURE_2D);
}

// The run's triangles drawn.
void DrawRun(const Stream& st, const Run& run, bool shadow) {
    DrawTriangles(st.data.data() + run.offset, st.indices.data() + run.firstIndex,
                  GLsizei(run.count), run.texture, shadow);
}

// The final render's count of the faces walked: the chunk's faces.
void CountChunk(FaceEntries& entries, uint32_t chunk) {
    uint32_t live = 0;
    const uint32_t end = uint32_t(std::min<size_t>(size_t(chunk + 1) * kChunk, entries.Size()));
    for (uint32_t at = chunk * kChunk; at < end; ++at) live += entries[at].face != nullptr;
    if (!live) return;
    if (gFirstFinalPass) {
        gSceneFaceCount += live;
    } else if (gFinalQuality) {
        gRenderProgress += live;
        ShowRenderProgress(int32_t(gRenderProgress), gSceneFaceCount);
    }
}

}  // namespace

void BoxStream(Stream& st, FaceEntries& entries, const PaintViews& views, bool shadow) {
    const uint32_t now = views.Serial(shadow);
    if (st.boxSerial == now) return;
    for (StreamFace& f : st.faces) {
        FaceEntry& e = entries[f.entry];
        f.box = views.BoxOf(e, shadow);
        f.nearDepth = shadow ? -1.0f : e.nearDepth;
    }
    for (Run& run : st.runs) {
        run.box = kNoPixels;
        for (uint32_t i = run.firstFace; i < run.endFace; ++i) Widen(run.box, st.faces[i].box);
    }
    st.groups.assign((st.faces.size() + kGroup - 1) / kGroup, kNoPixels);
    st.groupNear.assign(st.groups.size(), INFINITY);
    for (size_t i = 0; i < st.faces.size(); ++i) {
        Widen(st.groups[i / kGroup], st.faces[i].box);
        float& near = st.groupNear[i / kGroup];
        const float d = st.faces[i].nearDepth;
        near = near < 0.0f || !(d >= 0.0f) ? -1.0f : std::min(near, d);
    }
    st.boxSerial = now;
}

void KeptRuns::Invalidate(uint32_t at) {
    const size_t c = at / kChunk;
    if (c >= chunks_.size()) {
        chunks_.resize(c + 1);
        return;
    }
    for (Stream& s : chunks_[c].streams) s.valid = false;
}

void KeptRuns::Reset(size_t entries) {
    chunks_.clear();
    chunks_.resize(ChunksFor(entries));
}

void KeptRuns::Cover(size_t entries) {
    const size_t chunks = ChunksFor(entries);
    if (chunks_.size() < chunks) chunks_.resize(chunks);
}

void KeptRuns::OfferOccluders(const PixelBox& part, FaceEntries& entries, const PaintViews& views,
                              Occluders& occluders) {
    for (uint32_t c = 0; c < chunks_.size(); ++c) {
        Stream& st = chunks_[c].streams[0];
        if (!st.valid || st.lookSerial != entries.LookSerial()) {
            const uint32_t end = uint32_t(std::min<size_t>(size_t(c + 1) * kChunk, entries.Size()));
            for (uint32_t at = c * kChunk; at < end; ++at) {
                FaceEntry& e = entries[at];
                if (e.face && DrawnInPass(e, 1)) occluders.Offer(views.BoxOf(e, false), part, at);
            }
            continue;
        }
        BoxStream(st, entries, views, false);
        for (size_t g = 0; g < st.groups.size(); ++g) {
            if (!Meets(st.groups[g], part)) continue;
            const size_t end = std::min(st.faces.size(), (g + 1) * kGroup);
            for (size_t i = g * kGroup; i < end; ++i) {
                const StreamFace& f = st.faces[i];
                if (f.count) occluders.Offer(f.box, part, f.entry);
            }
        }
    }
}

// The triangles of a run that a part's paint draws, appended to partData_
// and partIndices_: those of its faces that reach the part (and, `hides`,
// that no occluder hides), in order, with the same vertices. Runs of one
// texture that follow each other are gathered so and drawn with one call.
void KeptRuns::PartOfRun(const PassScene& scene, const Stream& st, const Run& run, bool hides) {
    const PixelBox& part = scene.part;
    const size_t stride = scene.shadow ? 3 : run.texture ? 8 : 6;
    const float* data = st.data.data() + run.offset;
    const uint32_t* indices = st.indices.data() + run.firstIndex;
    for (uint32_t i = run.firstFace; i < run.endFace; ++i) {
        if (i % kGroup == 0) {
            const PixelBox& group = st.groups[i / kGroup];
            if (!Meets(group, part)) {
                i += kGroup - 1;
                continue;
            }
            // A group that an occluder hides hides each of its faces: their
            // boxes lie within its box, and none is nearer than its nearest.
            if (hides && scene.occluders.Hide(Within(group, part), st.groupNear[i / kGroup])) {
                gFacesLeftHidden += std::min(i + kGroup, run.endFace) - i;
                i += kGroup - 1;
                continue;
            }
        }
        const StreamFace& f = st.faces[i];
        if (!f.count || !Meets(f.box, part)) continue;
        // Only the pixels under the scissor are drawn: a face is hidden when
        // the part of its box there is.
        if (hides && scene.occluders.Hide(Within(f.box, part), f.nearDepth)) {
            ++gFacesLeftHidden;
            continue;
        }
        // A face's vertices lie in a row: from its lowest index to its highest.
        const uint32_t* from = indices + f.first;
        const auto [low, high] = std::minmax_element(from, from + f.count);
        const uint32_t base = uint32_t(partData_.size() / stride);
        partData_.insert(partData_.end(), data + size_t(*low) * stride,
                         data + (size_t(*high) + 1) * stride);
        for (uint32_t k = 0; k < f.count; ++k) partIndices_.push_back(from[k] - *low + base);
    }
}

// The triangles gathered from runs in a part's paint drawn, and let go.
void KeptRuns::DrawPart(bool shadow) {
    if (!partIndices_.empty())
        DrawTriangles(partData_.data(), partIndices_.data(), GLsizei(partIndices_.size()),
                      partTexture_, shadow);
    partData_.clear();
    partIndices_.clear();
}

bool KeptRuns::DrawPass(const PassScene& scene, int pass) {
    FaceEntries& entries = scene.entries;
    const bool shadow = scene.shadow, partial = scene.partial;
    const int which = (pass - 1) + (shadow ? 3 : 0);
    bool first = true;
    // In a part's paint: what partData_ and partIndices_ held before the run.
    size_t gathered[2] = {0, 0};
    partData_.clear();
    partIndices_.clear();
    for (uint32_t c = 0; c < chunks_.size(); ++c) {
        Stream& st = chunks_[c].streams[which];
        // The chunks' records lie far apart: the stream two chunks on is
        // asked for ahead, and the runs and the last face of the next one.
        if (c + 2 < chunks_.size()) __builtin_prefetch(&chunks_[c + 2].streams[which]);
        if (c + 1 < chunks_.size()) {
            const Stream& next = chunks_[c + 1].streams[which];
            __builtin_prefetch(next.runs.data());
            if (next.last < entries.Size()) __builtin_prefetch(&entries[next.last]);
        }
        ObjectRecord* const owner = gLastFaceOwner;
        const RGB16 color = gLastFaceColor;
        if (!shadow && !scene.settings) {
            // Without a design no face is drawn; billboards draw nothing either.
            continue;
        }
        if (!StreamCurrent(st, shadow, entries.LookSerial())) {
            GatherStream(entries, c, pass, shadow, st, scene.settings);
        } else if (!shadow && st.last != kNoEntry) {
            gLastFaceOwner = entries[st.last].owner;
            gLastFaceColor = entries[st.last].faceColor;
        }
        if (pass == 1 && (gFirstFinalPass || gFinalQuality)) CountChunk(entries, c);
        if (partial) BoxStream(st, entries, scene.views, shadow);
        uint32_t lastFace = kNoEntry;  // the last face of the runs before
        for (Run& run : st.runs) {
            const bool billboard = run.billboard != kNoEntry;
            bool reaches = true;
            if (billboard) {
                FaceEntry& e = entries[run.billboard];
                const PixelBox& box = scene.views.BoxOf(e, shadow);
                reaches = !partial || Meets(box, scene.part);
                // What the runs before it gathered is drawn before it.
                if (reaches) DrawPart(shadow);
            } else {
                reaches = !partial || Meets(run.box, scene.part);
                if (reaches && partial) {
                    // A run of another texture: the triangles gathered before
                    // it are drawn first.
                    if (run.texture != partTexture_) DrawPart(shadow);
                    partTexture_ = run.texture;
                    gathered[0] = partData_.size();
                    gathered[1] = partIndices_.size();
                    PartOfRun(scene, st, run, !shadow && pass != 2);
                    reaches = partIndices_.size() != gathered[1];
                }
            }
            const bool asks = first || reaches;
            first = false;
            if (asks && RenderStopRequested()) {
                // The runs before it are drawn; it is not.
                if (partial && !billboard) {
                    partData_.resize(gathered[0]);
                    partIndices_.resize(gathered[1]);
                }
                DrawPart(shadow);
                if (!shadow) {
                    gLastFaceOwner = lastFace == kNoEntry ? owner : entries[lastFace].owner;
                    gLastFaceColor = lastFace == kNoEntry ? color : entries[lastFace].faceColor;
                }
                return false;
            }
            if (reaches) {
                if (!billboard) {
                    if (!partial) {
                        DrawRun(st, run, shadow);
                    } else if (partIndices_.size() >= kFlushIndices) {
                        DrawPart(shadow);
                        glFlush();
                    }
                } else if (shadow)
                    DrawBillboardShadow(entries[run.billboard].face);
                else
                    DrawBillboard(entries[run.billboard].face);
            }
            if (asks && !gFinalQuality) AnimateRendering();
            if (!billboard) lastFace = run.lastEntry;
        }
    }
    DrawPart(shadow);
    return true;
}

}  // namespace batches
