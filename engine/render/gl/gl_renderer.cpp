/*
 * Draws one frame of a world: meshes, then lines and particles, then the interface on top. GPU
 * copies of meshes and pictures are cached by the address of their source and sent again when its
 * version changes; lines, sprites and interface quads are gathered into vertex vectors and
 * streamed anew each frame. Impl owns the GL objects, so construction, rendering and destruction
 * need the same GL context to be current. GlRenderer resets the statistics and hands the frame to
 * Impl.
 */
#include "engine/render/gl/gl_renderer.h"

#include "engine/render/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/particle_sprites.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/ui_quad.h"
#include "engine/scene/object.h"

namespace engine {

// Applied right to left: the point goes to camera space first, then to clip space.
Mat4 cameraViewProjection(const Camera& camera) { return camera.projectionMatrix() * camera.worldToCameraMatrix(); }

// One unit is one pixel, with y up from the bottom edge: at width 1080, x = 540 lands at clip 0.
// The minimum of 1 avoids a division by zero for an empty screen.
Mat4 screenPixelProjection(float width, float height) {
  return glm::ortho(0.0f, std::max(width, 1.0f), 0.0f, std::max(height, 1.0f), -1.0f, 1.0f);
}

namespace {

// The normal leaves here at whatever length the matrix gives it; the fragment stage normalizes it
// after interpolation. The attribute locations must match meshAttributes().
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Two-sided: a face seen from behind is lit as if its normal were turned to the viewer.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uLit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uLit > 0.5) {
    float len = length(vNormal);
    vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 0.0, -1.0);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    base.rgb *= 0.45 + 0.73 * diffuse;
  }
  fragColor = base;
}
)";

// The attribute locations must match the uiVao set-up in Impl().
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Quads without a usable picture sample a white texel here, which leaves just the vertex colour,
// so one program serves both kinds.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Plain floats, laid out as the vertex attributes read them by offsetof; cached meshes and
// streamed lines and sprites share this layout.
struct MeshVertex {
  float position[3];
  float normal[3];
  float color[4];
};

struct UiVertex {
  float position[2];
  float uv[2];
  float color[4];
};

// From above, in front of the scene (the camera's side, -z) and a little to
// the right. With the shader's ambient 0.45 and diffuse 0.73 a face turned to
// the camera shows its material's colour unchanged; tops and sides are darker.
const Vec3 kToLight = glm::normalize(Vec3(0.25f, 0.6f, -0.75f));
constexpr long kEvictEveryFrames = 240;

MeshVertex vertex(Vec3 p, Vec3 n, const Color& c) {
  return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Needs the vertex array and its vertex buffer bound beforehand: each glVertexAttribPointer call
// records the buffer bound at that moment in the bound vertex array.
void meshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

// Grows a stream buffer to hold `bytes` and fills it.
void streamInto(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // At least doubles, so steady growth seldom reallocates: with 1000 bytes of room, a request
    // for 1100 gives 2000. The buffer keeps its name, so the vertex array that refers to it stays
    // valid.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// The GL side of the renderer: the programs, the two caches, the stream buffers and the scratch
// vectors. render() drives the rest.
struct GlRenderer::Impl {
  struct GpuMesh {
    // Weak, so the cache does not keep a mesh alive; once it expires, the entry is stale and
    // evictUnused() may remove it.
    std::weak_ptr<const Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // What the buffers hold and have room for, to send a grown mesh's new end only.
    size_t vertices = 0, indices = 0, vertexRoom = 0, indexRoom = 0;
    bool colored = false, ownNormals = false;
    // A submesh's place in the shared index buffer, counted in indices, not bytes.
    struct Range {
      GLsizei first, count;
    };
    std::vector<Range> submeshes;
  };
  struct GpuTexture {
    std::weak_ptr<const RgbaImage> source;
    uint64_t version = 0;
    int width = 0, height = 0;
    GLuint id = 0;
  };
  // A run of interface vertices drawn with one texture in one call.
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };

  GlProgram meshProgram{kMeshVertex, kMeshFragment, "mesh"};
  GlProgram uiProgram{kUiVertex, kUiFragment, "interface"};
  // Looked up once in Impl(), when both programs above have been built.
  GLint uViewProjection, uModel, uNormalMatrix, uColor, uToLight, uLit, uUiProjection, uUiTexture;

  // Keyed by raw address, which a later object can reuse; the weak `source` in each entry tells
  // the two apart.
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const RgbaImage*, GpuTexture> textures;
  GLuint whiteTexture = 0;
  GLuint dynamicVao = 0, dynamicVbo = 0;
  size_t dynamicCapacity = 0;
  GLuint uiVao = 0, uiVbo = 0;
  size_t uiCapacity = 0;

  // Reused every frame so that a steady scene allocates nothing here.
  std::vector<MeshVertex> uploadVertices;
  std::vector<GLuint> uploadIndices;
  std::vector<MeshVertex> dynamicVertices;
  std::vector<ParticleSprite> sprites;
  std::vector<UiVertex> uiVertices;
  std::vector<Batch> batches;
  long frame = 0;
  // Points at the owner's statistics. It must be set before render(), as the uploads and draws
  // count through it without a check.
  FrameStats* stats = nullptr;

  Impl() {
    uViewProjection = meshProgram.uniform("uViewProjection");
    uModel = meshProgram.uniform("uModel");
    uNormalMatrix = meshProgram.uniform("uNormalMatrix");
    uColor = meshProgram.uniform("uColor");
    uToLight = meshProgram.uniform("uToLight");
    uLit = meshProgram.uniform("uLit");
    uUiProjection = uiProgram.uniform("uProjection");
    uUiTexture = uiProgram.uniform("uTexture");

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    // Works although the buffer has no storage yet: the vertex array records the buffer's name and
    // layout, and streamInto() allocates later.
    meshAttributes();

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
  }

  // Frees what Impl made by hand; the two programs follow through their own destructors.
  ~Impl() {
    for (auto& [key, g] : meshes) release(g);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &uiVao);
  }

  static void release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteVertexArrays(1, &g.vao);
  }

  // ---- meshes

  GpuMesh& meshFor(const std::shared_ptr<Mesh>& mesh) {
    // Makes an empty entry on first sight. Its weak pointer counts as expired, so a new entry
    // takes the same path as a reused address and is sent whole.
    GpuMesh& g = meshes[mesh.get()];
    // An expired source means a new mesh now lives at a dead one's address.
    const bool sameMesh = !g.source.expired();
    if (!sameMesh || g.version != mesh->version()) upload(g, *mesh, sameMesh);
    g.source = mesh;
    return g;
  }

  // Vertices from `from` on, as the buffer holds them.
  void fillVertices(const Mesh& mesh, const Mesh& source, size_t from, bool colored) {
    const size_t n = mesh.vertices().size();
    uploadVertices.clear();
    for (size_t i = from; i < n; ++i)
      uploadVertices.push_back(vertex(source.vertices()[i], source.normals().size() == n ? source.normals()[i] : Vec3(0),
                                      colored ? mesh.colors()[i] : Color{}));
  }

  // A mesh that only grew (or changed) at its end since the buffers took it,
  // and still fits them, has just that end sent.
  bool uploadEnd(GpuMesh& g, const Mesh& mesh, bool colored) {
    // What has changed since the version the buffers hold: the first vertex and index to resend,
    // or `whole` when the change is not confined to the end.
    const Mesh::Tail tail = mesh.changedSince(g.version);
    const size_t n = mesh.vertices().size(), indices = mesh.triangles(0).size();
    // Besides fitting the room, the change must leave the earlier data valid. Recalculated normals
    // rule it out, since new triangles could alter the smooth normals of old vertices, and a
    // switch in colouring would affect the vertices already sent. The tail may not start beyond
    // what was sent, or a gap of unset data would remain.
    if (tail.whole || mesh.subMeshCount() != 1 || !g.ownNormals || mesh.normals().size() != n || colored != g.colored ||
        tail.firstVertex > g.vertices || tail.firstIndex > g.indices || n > g.vertexRoom || indices > g.indexRoom)
      return false;
    fillVertices(mesh, mesh, tail.firstVertex, colored);
    uploadIndices.assign(mesh.triangles(0).begin() + static_cast<std::ptrdiff_t>(tail.firstIndex), mesh.triangles(0).end());
    // The element buffer binding belongs to the vertex array, so that is bound first; otherwise
    // the bind below would change whichever mesh was bound before.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(tail.firstVertex * sizeof(MeshVertex)),
                    static_cast<GLsizeiptr>(uploadVertices.size() * sizeof(MeshVertex)), uploadVertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(tail.firstIndex * sizeof(GLuint)),
                    static_cast<GLsizeiptr>(uploadIndices.size() * sizeof(GLuint)), uploadIndices.data());
    // The records move on only after the data is sent, so the next tail is measured from what the
    // buffers really hold.
    g.vertices = n;
    g.indices = indices;
    g.submeshes.assign(1, {0, static_cast<GLsizei>(indices)});
    g.version = mesh.version();
    return true;
  }

  // Brings the buffers up to date, by the changed end alone if uploadEnd() accepts it, else whole.
  // The GL objects of an entry are made once and kept, even when another mesh takes over its
  // address.
  void upload(GpuMesh& g, const Mesh& mesh, bool sameMesh) {
    ++stats->uploads;
    // Colours count only when there is one per vertex; otherwise fillVertices() uses the default
    // Color.
    const bool colored = mesh.colors().size() == mesh.vertices().size();
    if (sameMesh && g.vao != 0 && uploadEnd(g, mesh, colored)) return;
    const bool first = g.vao == 0;
    if (first) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      meshAttributes();
    }
    g.version = mesh.version();
    g.submeshes.clear();

    const size_t n = mesh.vertices().size();
    // A mesh made without normals still gets shading: smooth ones of a copy.
    const Mesh* source = &mesh;
    Mesh withNormals;
    if (mesh.normals().size() != n) {
      // The copy is changed in place of the mesh, which is const here and keeps its missing
      // normals.
      withNormals = mesh;
      withNormals.recalculateNormals();
      source = &withNormals;
    }
    fillVertices(mesh, *source, 0, colored);
    uploadIndices.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tris = mesh.triangles(s);
      // The submeshes' indices go into one buffer end to end: counts of 6 and 12 give the ranges
      // {0, 6} and {6, 12}.
      g.submeshes.push_back({static_cast<GLsizei>(uploadIndices.size()), static_cast<GLsizei>(tris.size())});
      for (int index : tris) uploadIndices.push_back(static_cast<GLuint>(index));
    }
    // A mesh sent a second time is one that changes: its buffers get room
    // to grow, so that a mesh growing at its end is resent whole only when
    // it has doubled.
    const GLenum usage = first ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    // A second sending of 100 vertices reserves room for 200: growth to 150 then sends the end
    // alone, while 201 forces a whole upload with room for 402.
    const size_t room = first ? 1 : 2;
    g.vertices = uploadVertices.size();
    g.indices = uploadIndices.size();
    g.vertexRoom = g.vertices * room;
    g.indexRoom = g.indices * room;
    g.colored = colored;
    g.ownNormals = source == &mesh;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Allocates the full room without data, then fills the front; passing the vector here would
    // read past its end when the room is larger.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertexRoom * sizeof(MeshVertex)), nullptr, usage);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(g.vertices * sizeof(MeshVertex)), uploadVertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indexRoom * sizeof(GLuint)), nullptr, usage);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(g.indices * sizeof(GLuint)), uploadIndices.data());
  }

  // Draws each submesh with its own material. Needs meshProgram in use with the view and light
  // uniforms set, as render() does before the first mesh.
  void drawMesh(const std::shared_ptr<Mesh>& mesh, const Renderer& renderer) {
    if (!mesh || mesh->vertices().empty()) return;
    const Mat4 model = renderer.transform().localToWorld();
    const glm::mat3 linear(model);
    // The determinant is the volume scale: 0 when any axis is flattened, which would leave no
    // inverse for the normal matrix below, and negative when the object is mirrored, as by a scale
    // of (-1, 1, 1).
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;  // scaled to nothing
    GpuMesh& g = meshFor(mesh);
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale:
    // stretching x by 2 halves a normal's x part, where the model matrix would double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // Front faces run clockwise on screen; a mirroring scale turns them round.
    glFrontFace(det < 0 ? GL_CCW : GL_CW);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(g.vao);
    const auto& materials = renderer.sharedMaterials();
    for (size_t s = 0; s < g.submeshes.size(); ++s) {
      const auto& range = g.submeshes[s];
      if (range.count == 0) continue;
      // The last material serves the submeshes beyond the list: three submeshes with two materials
      // use 0, 1, 1. A null material or an empty list means the default Color, lit.
      const Material* m = materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
      const Color c = m ? m->color : Color{};
      glUniform4f(uColor, c.r, c.g, c.b, c.a);
      glUniform1f(uLit, m && m->shader == "Unlit" ? 0.0f : 1.0f);
      // With an element buffer bound, the pointer argument is a byte offset: a range starting at
      // index 30 begins at byte 120.
      glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(GLuint)));
      ++stats->meshDraws;
    }
  }

  // ---- lines and particles (camera-facing geometry, rebuilt every frame)

  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Color& color) {
    // Only fills the vertex layout: render() draws this geometry with uLit at 0, so the normal is
    // not used.
    const Vec3 n(0, 0, -1);
    // Two triangles, a-b-c and a-c-d, so the corners must be given in order round the edge.
    for (Vec3 p : {a, b, c, a, c, d}) dynamicVertices.push_back(vertex(p, n, color));
  }

  // Turns a line into one flat quad per segment, each turned about its own axis to face the
  // camera. Fewer than two points draw nothing and are not counted, which also keeps n - 1 above
  // zero in the width formula.
  void addLine(const LineRenderer& line, const Camera& camera) {
    const auto& points = line.positions();
    const size_t n = points.size();
    if (n < 2) return;
    const Mat4 toWorld = line.useWorldSpace ? Mat4(1) : line.transform().localToWorld();
    Color color = line.color;
    if (const auto m = line.sharedMaterial()) color = times(color, m->color);
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    // The index wraps, so the closing segment of a loop ends at point 0.
    auto at = [&](size_t i) { return Vec3(toWorld * Vec4(points[i % n], 1)); };
    auto halfWidth = [&](size_t i) {
      // Runs evenly by point number, not by distance: widths 1 to 3 over three points give a full
      // width of 2 at the middle one, so 1 on each side.
      return 0.5f * lerp(line.startWidth, line.endWidth, static_cast<float>(std::min(i, n - 1)) / static_cast<float>(n - 1));
    };
    // Four points make four segments as a loop and three as an open line.
    const size_t segments = line.loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const Vec3 a = at(i), b = at(i + 1);
      const Vec3 dir = b - a;
      // Perspective looks at the segment's middle from the eye, so each segment turns by itself;
      // an orthographic view has one direction throughout.
      const Vec3 view = camera.orthographic ? forward : (a + b) * 0.5f - eye;
      const Vec3 across = glm::cross(dir, view);
      const float len = glm::length(across);
      // The cross product vanishes when both points coincide or the segment points straight along
      // the view; there is no sideways direction then, and the division below would fail.
      if (len < 1e-9f) continue;
      const Vec3 side = across / len;
      // The closing segment of a loop keeps the end width at both ends instead of tapering back to
      // the start width.
      const float wa = halfWidth(i), wb = halfWidth(i + 1 == n ? n - 1 : i + 1);
      addQuad(a - side * wa, a + side * wa, b + side * wb, b - side * wb, color);
    }
    ++stats->lineStrips;
  }

  // Turns each sprite into a square spanned by the camera's right and up axes, so it faces the
  // view squarely. The offsets are half the size, since the position is the centre.
  void addSprites(const Camera& camera) {
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (const ParticleSprite& s : sprites) {
      const Vec3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
      addQuad(s.position - r - u, s.position - r + u, s.position + r + u, s.position + r - u, s.color);
    }
    stats->particles += static_cast<int>(sprites.size());
  }

  // ---- interface

  GLuint textureFor(const ImageRef& image) {
    // A missing, empty or short picture becomes the white texel, so the quad appears in its plain
    // colour. The size test keeps GL from reading past the pixels: 2x2 needs at least 16 bytes.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
      return whiteTexture;
    GpuTexture& t = textures[image.get()];
    // The expiry test catches a new picture at a dead one's address, whose version and size could
    // match by chance.
    if (t.id && !t.source.expired() && t.version == image->version && t.width == image->width &&
        t.height == image->height) {
      return t.id;
    }
    ++stats->uploads;
    if (!t.id) {
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The same size overwrites the existing storage, another size allocates afresh. A new entry
    // has size 0x0, which no picture reaching this line has, so its first upload always allocates.
    if (t.width == image->width && t.height == image->height)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->pixels.data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image->pixels.data());
    t.source = image;
    t.version = image->version;
    t.width = image->width;
    t.height = image->height;
    return t.id;
  }

  // Builds vertices and batches in list order, then draws them with one buffer upload. Textures
  // are brought up to date during the gathering, before the draw loop binds them.
  void drawInterface(World& world, float width, float height) {
    const std::vector<UiQuad> quads = collectUiQuads(world);
    if (quads.empty()) return;
    uiVertices.clear();
    batches.clear();
    for (const UiQuad& q : quads) {
      // Quads that would show nothing are dropped before textureFor(), so they cost no upload
      // either.
      if (q.width <= 0 || q.height <= 0 || q.color.a <= 0) continue;
      const GLuint texture = textureFor(q.image);
      const float x0 = q.x, y0 = q.y, x1 = q.x + q.width, y1 = q.y + q.height;
      const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.z, v1 = q.uv.w;  // v0: the picture's top
      const Color& c = q.color;
      auto v = [&](float x, float y, float u, float t) {
        uiVertices.push_back({{x, y}, {u, t}, {c.r, c.g, c.b, c.a}});
      };
      const GLint start = static_cast<GLint>(uiVertices.size());
      // Pixel y runs up while the picture's rows run down from v0, so the lower corners take v1
      // and the upper ones v0.
      v(x0, y0, u0, v1);
      v(x1, y0, u1, v1);
      v(x1, y1, u1, v0);
      v(x0, y0, u0, v1);
      v(x1, y1, u1, v0);
      v(x0, y1, u0, v0);
      // Merges only with the batch just before, which keeps the drawing order: textures A, A, B, A
      // make three batches. Joining the last A to the first would put it beneath B.
      if (!batches.empty() && batches.back().texture == texture) batches.back().count += 6;
      else batches.push_back({texture, start, 6});
      ++stats->uiQuads;
    }
    if (uiVertices.empty()) return;
    // Without the depth test, the order of the quads alone decides what covers what, and the
    // scene's depths cannot hide the interface.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(uiProgram.id());
    const Mat4 projection = screenPixelProjection(width, height);
    glUniformMatrix4fv(uUiProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(uUiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    streamInto(uiVbo, uiCapacity, uiVertices.data(), uiVertices.size() * sizeof(UiVertex));
    for (const Batch& b : batches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glDepthMask(GL_TRUE);
  }

  // ---- housekeeping

  void evictUnused() {
    // Drops entries whose source is gone; a live one stays, however long it goes undrawn. The GL
    // objects are deleted before the erase, because the entry holds their only names.
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (!it->second.source.expired()) {
        ++it;
        continue;
      }
      release(it->second);
      it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (!it->second.source.expired()) {
        ++it;
        continue;
      }
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    }
  }

  // Sets the GL state it relies on at the start of each frame, then draws into whichever
  // framebuffer is bound; it never binds one itself.
  void render(World& world) {
    const Screen& screen = world.service<Screen>();
    const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
    glViewport(0, 0, screen.width(), screen.height());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the depth mask, so writing has to be on before the clear below or old depths
    // would remain.
    glDepthMask(GL_TRUE);

    Camera* camera = Camera::main(world);
    // Without a main camera the frame is cleared to black and the interface is still drawn.
    const Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glUseProgram(meshProgram.id());
      const Mat4 viewProjection = cameraViewProjection(*camera);
      glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3f(uToLight, kToLight.x, kToLight.y, kToLight.z);

      // Meshes go before lines and particles, so their depths are in place when those are tested
      // and blended over them.
      for (MeshRenderer* r : world.findAllActive<MeshRenderer>()) {
        if (!r->enabled()) continue;
        if (const MeshFilter* f = r->object().getComponent<MeshFilter>()) drawMesh(f->mesh, *r);
      }
      for (SkinnedMeshRenderer* r : world.findAllActive<SkinnedMeshRenderer>())
        if (r->enabled()) drawMesh(r->sharedMesh, *r);

      dynamicVertices.clear();
      for (LineRenderer* l : world.findAllActive<LineRenderer>())
        if (l->enabled()) addLine(*l, *camera);
      // Marks where lines end and sprites begin in the shared vertices: one upload serves two
      // draws that differ in depth writing.
      const size_t lineVertices = dynamicVertices.size();
      sprites.clear();
      const double now = world.clock().now();
      for (ParticleEffect* p : world.findAllActive<ParticleEffect>()) {
        if (!p->enabled() || !p->isPlaying()) continue;
        // The effect is passed with its age, the clock's time less its start time.
        appendParticleSprites({p->transform().position(), p->color, p->rate, now - p->startTime(), p->loop, p->duration},
                              sprites);
      }
      addSprites(*camera);

      if (!dynamicVertices.empty()) {
        const glm::mat3 identity(1);
        // Line and sprite vertices are already in world space and carry their own colours, so the
        // model matrix is the identity and uColor is white.
        const Mat4 model(1);
        glFrontFace(GL_CW);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(uColor, 1, 1, 1, 1);
        glUniform1f(uLit, 0);
        glBindVertexArray(dynamicVao);
        streamInto(dynamicVbo, dynamicCapacity, dynamicVertices.data(), dynamicVertices.size() * sizeof(MeshVertex));
        if (lineVertices > 0) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices));
        if (dynamicVertices.size() > lineVertices) {
          // Fading sprites must not hide what lies behind them.
          glDepthMask(GL_FALSE);
          glDrawArrays(GL_TRIANGLES, static_cast<GLint>(lineVertices),
                       static_cast<GLsizei>(dynamicVertices.size() - lineVertices));
          glDepthMask(GL_TRUE);
        }
      }
    }

    drawInterface(world, width, height);
    glBindVertexArray(0);
    // Counts before testing, so the first sweep comes after frame 240 and then every 240 frames;
    // until then a dead source's GL objects linger.
    if (++frame % kEvictEveryFrames == 0) evictUnused();
  }
};

// Impl compiles the shaders and makes its GL objects at once, so a shader failure throws from
// here.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is a complete type that its pointer can delete.
GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world) {
  // Clears the counts first, so the statistics describe this frame alone.
  stats_ = {};
  impl_->stats = &stats_;
  impl_->render(world);
}

}  // namespace engine
