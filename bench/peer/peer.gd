# Draws the frame tracklayer_peer_scene wrote (our bench-render's frame as
# plain data) in Godot 3, as fast as it can, and prints the frame intervals.
# Run by scripts/bench-peer.sh, which writes the project settings (driver,
# samples, shadow filter and map size, window size) beside this script:
#
#   PEER_SCENE=scene.json PEER_FRAMES=300 godot3 --path DIR -s res://peer.gd
#
# Optional: PEER_WARMUP (frames not counted, default 30), PEER_SHOT (a PNG of
# the last frame), PEER_VERTEX_LIGHTING=1 (light per vertex, as ours does).
# The last line is "peer-result {json}" with the median and p95 in ms.
extends SceneTree

var frames_wanted = 300
var warmup = 30
var shot = ""
var intervals = []
var count = 0
var last_usec = 0
var materials = {}


func fail(message):
	printerr("peer.gd: " + message)
	quit(1)


func vec3(a, at = 0):
	return Vector3(a[at], a[at + 1], a[at + 2])


func transform_of(m):
	# Column-major 4x4: three basis columns and the origin.
	return Transform(Basis(vec3(m, 0), vec3(m, 4), vec3(m, 8)), vec3(m, 12))


func colour(a):
	return Color(a[0], a[1], a[2], a[3] if a.size() > 3 else 1.0)


func make_mesh(m):
	var p = m["positions"]
	var n = m["normals"]
	var c = m["colors"]
	var vertices = PoolVector3Array()
	var normals = PoolVector3Array()
	var colours = PoolColorArray()
	for i in range(p.size() / 3):
		vertices.append(vec3(p, i * 3))
		normals.append(vec3(n, i * 3))
		colours.append(Color(c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]))
	var indices = PoolIntArray()
	for k in m["indices"]:
		indices.append(int(k))
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = vertices
	arrays[Mesh.ARRAY_NORMAL] = normals
	arrays[Mesh.ARRAY_COLOR] = colours
	arrays[Mesh.ARRAY_INDEX] = indices
	var mesh = ArrayMesh.new()
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	return mesh


func material_for(item, vertex_lighting):
	var key = str([item["color"], item["emissive"], item["unlit"], item["receive_shadow"], item["blend"], item["cull"]])
	if materials.has(key):
		return materials[key]
	var mat = SpatialMaterial.new()
	mat.vertex_color_use_as_albedo = true
	mat.albedo_color = colour(item["color"])
	mat.flags_unshaded = item["unlit"]
	mat.flags_vertex_lighting = vertex_lighting
	mat.flags_do_not_receive_shadows = not item["receive_shadow"]
	mat.params_diffuse_mode = SpatialMaterial.DIFFUSE_LAMBERT
	mat.params_specular_mode = SpatialMaterial.SPECULAR_DISABLED
	mat.metallic = 0.0
	mat.metallic_specular = 0.0
	mat.roughness = 1.0
	var e = item["emissive"]
	if e[0] > 0.0 or e[1] > 0.0 or e[2] > 0.0:
		mat.emission_enabled = true
		mat.emission = Color(e[0], e[1], e[2])
	if item["blend"]:
		mat.flags_transparent = true
	if not item["cull"]:
		mat.params_cull_mode = SpatialMaterial.CULL_DISABLED
	materials[key] = mat
	return mat


func _initialize():
	var path = OS.get_environment("PEER_SCENE")
	if path == "":
		return fail("PEER_SCENE names no scene file")
	if OS.get_environment("PEER_FRAMES") != "":
		frames_wanted = int(OS.get_environment("PEER_FRAMES"))
	if OS.get_environment("PEER_WARMUP") != "":
		warmup = int(OS.get_environment("PEER_WARMUP"))
	shot = OS.get_environment("PEER_SHOT")
	var vertex_lighting = OS.get_environment("PEER_VERTEX_LIGHTING") == "1"
	var file = File.new()
	if file.open(path, File.READ) != OK:
		return fail("cannot read " + path)
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK or typeof(parsed.result) != TYPE_DICTIONARY:
		return fail(path + " is not a scene: " + parsed.error_string + " at line " + str(parsed.error_line))
	var d = parsed.result
	for field in ["camera", "frame", "shadow", "meshes", "items", "clear_color"]:
		if not d.has(field):
			return fail(path + " has no " + field)

	var meshes = []
	for m in d["meshes"]:
		meshes.append(make_mesh(m))
	for item in d["items"]:
		var node
		if item["instanced"]:
			var mm = MultiMesh.new()
			mm.transform_format = MultiMesh.TRANSFORM_3D
			mm.mesh = meshes[int(item["mesh"])]
			mm.instance_count = item["transforms"].size()
			for i in range(item["transforms"].size()):
				mm.set_instance_transform(i, transform_of(item["transforms"][i]))
			node = MultiMeshInstance.new()
			node.multimesh = mm
		else:
			node = MeshInstance.new()
			node.mesh = meshes[int(item["mesh"])]
			node.transform = transform_of(item["transforms"][0])
		node.material_override = material_for(item, vertex_lighting)
		if not item["casts_shadow"]:
			node.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
		elif not item["in_view"]:
			node.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_SHADOWS_ONLY
		root.add_child(node)

	var f = d["frame"]
	var cam = d["camera"]
	var camera = Camera.new()
	camera.fov = cam["fov_y_degrees"]
	camera.near = cam["near"]
	camera.far = cam["far"]
	camera.transform = transform_of(cam["view"]).affine_inverse()
	root.add_child(camera)
	camera.current = true

	var light = DirectionalLight.new()
	light.transform = Transform().looking_at(vec3(f["light_direction"]), Vector3.UP)
	light.light_color = colour(f["light_color"])
	light.light_energy = 1.0
	light.light_specular = 0.0
	light.shadow_enabled = true
	light.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
	# Our shadow box: its radius around where the view meets the ground.
	var focus = vec3(d["shadow"]["focus"])
	light.directional_shadow_max_distance = camera.transform.origin.distance_to(focus) + d["shadow"]["radius"]
	var s = 1.0 - f["shadow_strength"]
	light.shadow_color = Color(s, s, s)
	root.add_child(light)

	var env = Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = colour(d["clear_color"])
	env.ambient_light_color = (colour(f["sky_ambient"]) + colour(f["ground_ambient"])) * 0.5
	env.ambient_light_energy = 1.0
	env.tonemap_mode = Environment.TONE_MAPPER_LINEAR
	env.fog_enabled = true
	env.fog_color = colour(f["fog_color"])
	env.fog_depth_enabled = true
	env.fog_depth_begin = f["fog_start"]
	# Ours thickens as 1 - exp(-density * distance past the start): 95% here.
	env.fog_depth_end = f["fog_start"] + 3.0 / max(f["fog_density"], 0.0001)
	env.fog_depth_curve = 1.0
	env.fog_height_enabled = false
	var world = WorldEnvironment.new()
	world.environment = env
	root.add_child(world)


func _idle(_delta):
	var now = OS.get_ticks_usec()
	count += 1
	if count > warmup + 1:
		intervals.append((now - last_usec) / 1000.0)
	last_usec = now
	if intervals.size() < frames_wanted:
		return false
	if shot != "":
		var image = root.get_texture().get_data()
		image.flip_y()
		image.save_png(shot)
	intervals.sort()
	var median = intervals[int(intervals.size() * 0.5)]
	var p95 = intervals[min(intervals.size() - 1, int(intervals.size() * 0.95))]
	var result = {
		"median_ms": median, "p95_ms": p95, "frames": intervals.size(),
		"driver": OS.get_current_video_driver(), "renderer": VisualServer.get_video_adapter_name(),
		"draw_calls": Performance.get_monitor(Performance.RENDER_DRAW_CALLS_IN_FRAME),
		"vertices": Performance.get_monitor(Performance.RENDER_VERTICES_IN_FRAME)}
	print("peer-result " + JSON.print(result))
	quit()
	return false
