// Depth of shadow casters, seen from the sun.
#ifdef VERTEX
void main() { gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0)); }
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
