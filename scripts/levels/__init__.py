"""The generators of the game's templates: one module a kind of template
(typed, buttons, options, patterns, select, main_scene, service_prefabs) over
one helper library (lib). Each module's templates() lists what it writes: a
path under assets/ and the function that builds it. `python3 -m levels`
(run in scripts/) writes them all; see __main__.py.
"""
